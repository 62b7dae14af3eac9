#pragma once
// The fields of a package's YAML files (problem.yaml, testdata.yaml, task.yaml), as
// verify reads them: "key: value" lines, nested keys under a "key:" line by their
// indentation (named "outer.inner"), comments, and values that are plain, 'single'-
// or "double"-quoted scalars. What else YAML allows (lists, block and flow
// collections) is passed over: the keys that packages need are none of these.

#include <map>
#include <string>
#include <string_view>

namespace organiser {

struct yaml_value {
    std::string text;  // unquoted and unescaped
    bool quoted;       // written in quotes: a string, whatever it reads as
    int line;          // from 1
};

using yaml_fields = std::map<std::string, yaml_value>;

// Empty, or the first line that cannot be read ("line 3: ...").
std::string read_yaml_fields(std::string_view text, yaml_fields& fields);

}  // namespace organiser
