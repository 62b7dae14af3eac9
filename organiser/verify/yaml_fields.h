#pragma once
// The fields of a package's YAML files (problem.yaml, testdata.yaml, task.yaml), read
// by libyaml, the parser under the judging tools' own loaders, and resolved as the
// tool that reads the file resolves them: every scalar and collection of the
// document by its path of keys ("limits.time_limit", a list's items "keywords[0]"),
// block and flow styles alike, anchors and aliases, a BOM. A build without libyaml
// (a cross build) reads no YAML and says so.
//
// Memory stays linear in the file: what aliases and nested keys would expand to is
// bounded by a small multiple of the file's size, and a file past it is refused.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>

namespace organiser {

// How an unquoted scalar reads: YAML 1.1 as PyYAML resolves it (problemtools, CMS):
// "010" is 8, "0x1F" 31, "1:30" 90, "yes"/"on" true, "1e5" a string, "<<" merges a
// mapping; or the core schema of YAML 1.2 (BAPCtools' 2025-09 files): "010" is 10,
// "0o17" 15, "yes" a string, "1e5" a number.
enum class yaml_schema : uint8_t { yaml_1_1, yaml_1_2 };

enum class yaml_kind : uint8_t { string, integer, real, boolean, null, mapping, sequence };

struct yaml_value {
    std::string text;  // a scalar as written, unquoted and unescaped; empty for a collection
    bool quoted;       // written quoted, as a block scalar or tagged !!str: a string, whatever it holds
    int line;          // from 1
    yaml_kind kind = yaml_kind::string;
    // The value as the reading tool takes it: an integer in decimal ("8" for 010, "-31"
    // for -0x1F; empty beyond 64 bits in another base); a real as its digits with no
    // '_' ("2.5", "1e5", ".inf", "-.inf", ".nan", sexagesimal in seconds "5400.0");
    // "true"/"false"; "" for null and for collections; a string's text.
    std::string value;
};

using yaml_fields = std::map<std::string, yaml_value>;

// Whether this build reads YAML.
bool yaml_supported();

// Reads one YAML document whose top is a mapping (or nothing) into `fields`. Empty, or
// why not, with its line where there is one ("line 3: ...", or "byte 7: ..." for a
// fault of the encoding): libyaml's own reasons
// (a NUL or another control character, bad UTF-8, a broken structure), a key given
// twice in one mapping, a key that is no scalar, an alias of no anchor, a tag that the
// tools' safe loaders refuse, a second document, an expansion past the bound.
std::string read_yaml_fields(std::string_view text, yaml_fields& fields,
                             yaml_schema schema = yaml_schema::yaml_1_1);

// How an unquoted scalar resolves in a schema: its kind, and its value as above.
yaml_kind resolve_scalar(std::string_view text, yaml_schema schema, std::string& value);

}  // namespace organiser
