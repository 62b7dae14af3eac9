/*
 * Turns libyaml's stream of parse events into one flat map from key paths to values.
 * read_yaml_fields pulls the events one at a time and hands them to a reader, whose stack of
 * frames tells under which path the next node goes. Scalars are typed by resolve_scalar; anchored
 * collections are logged while open and copied out when they close, and an alias replays such a
 * copy under its own path. Each step returns an empty string or a fault, and the first fault ends
 * the read. Without libyaml, two short functions keep the same interface.
 */
#include "verify/yaml_fields.h"

#if DERIVATIVE_JUDGE_YAML

#include <yaml.h>

#include <set>
#include <vector>

namespace organiser {

namespace {

// libyaml expands the "!!" shorthand, so "!!int" arrives as this prefix followed by "int", and
// tags are compared in that form.
const char* const TAG_PREFIX = "tag:yaml.org,2002:";

// What the fields and the anchors' copies may hold in all: keys and values, each
// entry counted with a fixed overhead. Linear in the file, so that nested long keys
// (each path repeats its parents) and aliases of aliases cannot take memory beyond it.
size_t expansion_bound(size_t text_size) { return 8 * text_size + (size_t{1} << 16); }
// Charged on top of an entry's bytes, so that many tiny entries use up the budget too. A file of
// 100 bytes may expand to 8 * 100 + 65536 = 66336, and a field "a" with text and value "1" costs 3
// + 64 = 67 of it.
constexpr size_t ENTRY_OVERHEAD = 64;

// One node of an anchor's saved copy. With the anchor on "a", the node "a.b[0]" is kept as
// ".b[0]", so that an alias at "c" gives "c.b[0]" by plain concatenation.
struct entry {
    std::string suffix;  // the path below the anchored node ("" for the node itself)
    yaml_value value;
};

// An open collection, pushed at its start event and popped at its end event; the back of the stack
// is the innermost. A mapping uses the key members, a list uses `items`, the index of its next
// item.
struct frame {
    bool mapping;
    std::string path;          // the collection's own path ("" at the top)
    bool merge;                // within a "<<" value: its entries give way to the keys there
    bool merge_list;           // the list of a "<<": its items merge into the mapping at `path`
    int anchor;                // the index into `reader::open_anchors`, or -1
    bool awaiting_key = true;  // a mapping's next node is a key
    std::string key;
    int key_line = 0;
    bool key_merges = false;
    size_t items = 0;
};

// An anchored collection whose end has not come yet. `log_start` is the log's length when it
// opened: its contents are what was logged from there on, so nested anchors can share one log.
struct open_anchor {
    std::string name, path;
    size_t log_start;
};

struct reader {
    yaml_schema schema;
    yaml_fields& fields;
    size_t budget;
    reader(yaml_schema s, yaml_fields& f, size_t b) : schema(s), fields(f), budget(b) {}
    // Only grows: a field replaced or erased later gives nothing back, so the budget bounds the
    // work done as well as the memory held.
    size_t used = 0;
    std::set<std::string> merged;  // paths that a merge gave, which an explicit key replaces
    std::vector<frame> frames;
    std::vector<open_anchor> open_anchors;
    std::vector<std::pair<std::string, yaml_value>> log;  // what open anchored nodes hold
    // Finished anchors by name. Each copy begins with the node itself, under the suffix "". A name
    // used again replaces the older copy, as YAML allows.
    std::map<std::string, std::vector<entry>> anchors;
    int documents = 0;
    bool root_seen = false;

    std::string charge(size_t bytes) {
        used += bytes + ENTRY_OVERHEAD;
        return used > budget ? "its keys and aliases expand to more than " + std::to_string(budget) +
                                   " bytes, far beyond what a package's file needs"
                             : "";
    }

    std::string store(const std::string& path, const yaml_value& v, bool merge) {
        // Charged before anything is kept, so that replaying a large alias stops at the first
        // entry past the budget.
        if (std::string why = charge(path.size() + v.text.size() + v.value.size()); !why.empty()) return why;
        if (!open_anchors.empty()) log.emplace_back(path, v);
        const auto found = fields.find(path);
        // A merged value never replaces one already there, so of two merges that give the same key
        // the earlier wins. An explicit key wins in either order: one before the merge is found
        // here, one after it takes the replacement branch below.
        if (merge) {
            if (found == fields.end()) {
                fields.emplace(path, v);
                merged.insert(path);
            }
            return "";
        }
        if (found == fields.end()) {
            fields.emplace(path, v);
        } else if (merged.erase(path)) {
            // An explicit key replaces the merged value whole, as the loaders do.
            found->second = v;
            // What the merge gave below the old value must go with it: with "a" and "a.b" both
            // merged, an explicit "a: 1" may not leave "a.b" behind. The map is sorted, so these
            // paths stand together from `prefix` on, and only those still in `merged` are erased.
            for (const char* below : {".", "["}) {
                const std::string prefix = path + below;
                for (auto it = fields.lower_bound(prefix); it != fields.end() && it->first.starts_with(prefix);)
                    it = merged.erase(it->first) ? fields.erase(it) : std::next(it);
            }
        } else {
            return "line " + std::to_string(v.line) + ": the key " + path + " a second time";
        }
        return "";
    }

    // Where the next node goes: its path; whether it merges (gives way to an explicit
    // key of that path); whether it is what a "<<" merges, which must be a mapping.
    struct place {
        std::string path;
        bool merge = false, target = false;
    };
    place slot() const {
        if (frames.empty()) return {};
        const frame& f = frames.back();
        if (f.mapping) {
            // The entries of a merged mapping belong to the mapping that holds the "<<", so the
            // path is that mapping's own and no key is added.
            if (f.key_merges) return {f.path, true, true};
            // "limits" and "time_limit" give "limits.time_limit"; at the top the key stands alone.
            // `merge` is handed down, so whatever is nested in a merged value gives way as well.
            return {f.path.empty() ? f.key : f.path + "." + f.key, f.merge, false};
        }
        if (f.merge_list) return {f.path, true, true};
        return {f.path + "[" + std::to_string(f.items) + "]", f.merge, false};
    }

    // Called when the node in the current slot is complete: right after a scalar or an alias, but
    // for a collection only at its end event, once its parent is on top of the stack again.
    void value_done() {
        if (frames.empty()) return;
        frame& f = frames.back();
        if (f.mapping) {
            f.awaiting_key = true;
            f.key_merges = false;
        } else {
            ++f.items;
        }
    }

    // Saves what an anchored collection held and makes its name known; -1 means there was no
    // anchor. Because this waits for the end event, an alias inside a node cannot refer to that
    // node, which rules out endless expansion. Collections nest, so the anchor that closes is the
    // last one opened.
    std::string close_anchor(int index) {
        if (index < 0) return "";
        const open_anchor a = open_anchors[size_t(index)];
        std::vector<entry> copy;
        for (size_t k = a.log_start; k < log.size(); ++k) {
            // Copies count against the budget too, since anchors nested in one another each save
            // the same inner entries again.
            if (std::string why = charge(log[k].first.size() + log[k].second.text.size()); !why.empty()) return why;
            copy.push_back({log[k].first.substr(a.path.size()), log[k].second});
        }
        // An alias judges the node's kind by copy[0], so an entry for the node itself is put in
        // front when the log has none.
        if (copy.empty() || !copy[0].suffix.empty())  // a merged mapping, not stored as itself
            copy.insert(copy.begin(), {"", {"", false, 0, yaml_kind::mapping, ""}});
        anchors[a.name] = std::move(copy);
        open_anchors.pop_back();
        // An outer anchor that is still open needs the earlier entries, so the log is emptied only
        // with the last one.
        if (open_anchors.empty()) log.clear();
        return "";
    }

    std::string scalar(const yaml_event_t& e, yaml_value& v) {
        v.text.assign(reinterpret_cast<const char*>(e.data.scalar.value), e.data.scalar.length);
        v.line = int(e.start_mark.line) + 1;
        const std::string tag = e.data.scalar.tag ? reinterpret_cast<const char*>(e.data.scalar.tag) : "";
        // Only a plain scalar with no tag of its own is typed by its looks: 010 may be a number,
        // while '010' and !!str 010 stay text.
        const bool plain = e.data.scalar.style == YAML_PLAIN_SCALAR_STYLE && (tag.empty() || tag == "?");
        v.quoted = !plain;
        if (plain) {
            v.kind = resolve_scalar(v.text, schema, v.value);
            return "";
        }
        if (tag.empty() || tag == "!" || tag == std::string(TAG_PREFIX) + "str") {
            v.kind = yaml_kind::string;
            v.value = v.text;
            return "";
        }
        // An explicit type: the text must read as that type.
        const struct {
            const char* name;
            yaml_kind kind;
        } TYPES[] = {{"int", yaml_kind::integer}, {"float", yaml_kind::real}, {"bool", yaml_kind::boolean},
                     {"null", yaml_kind::null}};
        for (const auto& t : TYPES) {
            if (tag != std::string(TAG_PREFIX) + t.name) continue;
            // The text is resolved as if it stood plain, even when quoted: !!int "5" is the
            // integer 5, while !!int abc resolves to a string and is refused. An integer also
            // serves as a float, so !!float 3 is a real with the value "3".
            v.quoted = false;
            v.kind = resolve_scalar(v.text, schema, v.value);
            if (v.kind == yaml_kind::integer && t.kind == yaml_kind::real) v.kind = yaml_kind::real;
            if (v.kind != t.kind)
                return "line " + std::to_string(v.line) + ": " + tag + " on '" + v.text.substr(0, 40) +
                       "', which is not one";
            return "";
        }
        return "line " + std::to_string(v.line) + ": the tag " + tag.substr(0, 60) +
               ", which the judging tools' safe loaders refuse";
    }

    // A scalar is complete at once, so its copy is saved here; a collection is only opened, and
    // close_anchor saves it. For a collection this must run before the node is stored, so that
    // `log_start` lies ahead of the node's own entry.
    std::string anchor_of(const unsigned char* anchor, const std::string& path, const yaml_value* scalar_value) {
        if (!anchor) return "";
        const std::string name = reinterpret_cast<const char*>(anchor);
        if (scalar_value) {
            if (std::string why = charge(name.size() + scalar_value->text.size()); !why.empty()) return why;
            anchors[name] = {{"", *scalar_value}};
            return "";
        }
        open_anchors.push_back({name, path, log.size()});
        return "";
    }

    // A key, a value, an item or the document's top node.
    std::string node(const yaml_event_t& e) {
        const int line = int(e.start_mark.line) + 1;
        const std::string where = "line " + std::to_string(line) + ": ";
        if (frames.empty() && root_seen) return where + "more than one node at the top";
        // The nodes of a mapping alternate between key and value. A key only fills in the frame;
        // nothing is stored until its value comes.
        if (!frames.empty() && frames.back().mapping && frames.back().awaiting_key) {
            frame& f = frames.back();
            if (e.type == YAML_SCALAR_EVENT) {
                yaml_value k;
                if (std::string why = scalar(e, k); !why.empty()) return why;
                if (std::string why = anchor_of(e.data.scalar.anchor, "", &k); !why.empty()) return why;
                // The key is its text, not its resolved value: a key 010 stays "010". Only an
                // unquoted "<<" under YAML 1.1 merges; elsewhere it is a key like others.
                f.key = k.text;
                f.key_merges = schema == yaml_schema::yaml_1_1 && !k.quoted && k.text == "<<";
            } else if (e.type == YAML_ALIAS_EVENT) {
                const auto a = anchors.find(reinterpret_cast<const char*>(e.data.alias.anchor));
                if (a == anchors.end()) return where + "an alias of no anchor before it";
                if (a->second.size() != 1 || a->second[0].value.kind == yaml_kind::mapping ||
                    a->second[0].value.kind == yaml_kind::sequence)
                    return where + "a key that is not a scalar";
                f.key = a->second[0].value.text;
                f.key_merges = false;
            } else {
                return where + "a key that is not a scalar; the keys of a package's file are names";
            }
            f.awaiting_key = false;
            f.key_line = line;
            return "";
        }
        // Taken while the back of the stack is still the parent, before a collection pushes its
        // own frame.
        const place at = slot();
        const bool top = frames.empty();
        if (top) root_seen = true;
        const std::string not_mergeable = where + "a merge (<<) of a value that is not a mapping";
        switch (e.type) {
            case YAML_SCALAR_EVENT: {
                yaml_value v;
                if (std::string why = scalar(e, v); !why.empty()) return why;
                if (std::string why = anchor_of(e.data.scalar.anchor, at.path, &v); !why.empty()) return why;
                if (top) {
                    // A document with no content, such as "---" alone, arrives as a null scalar
                    // and counts as having no fields.
                    if (v.kind == yaml_kind::null) return "";
                    return where + "the document is a single value, not a mapping of keys";
                }
                if (at.target) return not_mergeable;
                if (std::string why = store(at.path, v, at.merge); !why.empty()) return why;
                value_done();
                return "";
            }
            case YAML_ALIAS_EVENT: {
                const auto a = anchors.find(reinterpret_cast<const char*>(e.data.alias.anchor));
                if (a == anchors.end()) return where + "an alias of no anchor before it";
                if (top) return where + "the document is an alias, not a mapping of keys";
                const std::vector<entry> copy = a->second;  // `anchors` may change below
                if (at.target && copy[0].value.kind != yaml_kind::mapping) return not_mergeable;
                // The copy goes through `store` like written nodes, so an alias within another
                // open anchor is logged there too, and is charged again each time that anchor is
                // replayed.
                for (const entry& x : copy) {
                    if (at.target && x.suffix.empty()) continue;  // the merged mapping itself
                    if (std::string why = store(at.path + x.suffix, x.value, at.merge); !why.empty()) return why;
                }
                value_done();
                return "";
            }
            case YAML_MAPPING_START_EVENT:
            case YAML_SEQUENCE_START_EVENT: {
                const bool mapping = e.type == YAML_MAPPING_START_EVENT;
                const unsigned char* raw_tag = mapping ? e.data.mapping_start.tag : e.data.sequence_start.tag;
                const std::string tag = raw_tag ? reinterpret_cast<const char*>(raw_tag) : "";
                if (!tag.empty() && tag != "!" && tag != std::string(TAG_PREFIX) + (mapping ? "map" : "seq"))
                    return where + "the tag " + tag.substr(0, 60) + ", which the judging tools' safe loaders refuse";
                if (top && !mapping) return where + "the document is a list, not a mapping of keys";
                // A "<<" takes a mapping or a list of them, never a list in such a list.
                const bool merge_list = at.target && !mapping;
                if (merge_list && frames.back().merge_list) return not_mergeable;
                int anchor = -1;
                if (const unsigned char* name = mapping ? e.data.mapping_start.anchor : e.data.sequence_start.anchor) {
                    if (std::string why = anchor_of(name, at.path, nullptr); !why.empty()) return why;
                    anchor = int(open_anchors.size()) - 1;
                }
                // A collection's line is its key's, where it has one.
                const int own_line = !top && frames.back().mapping ? frames.back().key_line : line;
                const yaml_value v{"", false, own_line, mapping ? yaml_kind::mapping : yaml_kind::sequence, ""};
                // The top mapping has no path and a merged collection is no field of its own, so
                // neither is stored; only their entries are.
                if (!top && !at.target)
                    if (std::string why = store(at.path, v, at.merge); !why.empty()) return why;
                frame f;
                f.mapping = mapping;
                f.path = at.path;
                f.merge = at.merge;
                f.merge_list = merge_list;
                f.anchor = anchor;
                frames.push_back(std::move(f));
                return "";
            }
            default:
                return "";
        }
    }

    std::string event(const yaml_event_t& e) {
        switch (e.type) {
            case YAML_DOCUMENT_START_EVENT:
                if (++documents > 1)
                    return "line " + std::to_string(e.start_mark.line + 1) +
                           ": a second document; the judging tools read a file of one";
                return "";
            case YAML_SCALAR_EVENT:
            case YAML_ALIAS_EVENT:
            case YAML_MAPPING_START_EVENT:
            case YAML_SEQUENCE_START_EVENT:
                return node(e);
            case YAML_MAPPING_END_EVENT:
            case YAML_SEQUENCE_END_EVENT: {
                // libyaml pairs each end with a start, so there is a frame to pop. The pop comes
                // first because value_done must advance the parent.
                const int anchor = frames.back().anchor;
                frames.pop_back();
                if (std::string why = close_anchor(anchor); !why.empty()) return why;
                value_done();
                return "";
            }
            default:
                return "";
        }
    }
};

}  // namespace

bool yaml_supported() { return true; }

// `fields` should come in empty, since entries already there count as keys given before. After a
// fault it holds whatever was read up to that point.
std::string read_yaml_fields(std::string_view text, yaml_fields& fields, yaml_schema schema) {
    yaml_parser_t parser;
    if (!yaml_parser_initialize(&parser)) return "libyaml cannot start: out of memory";
    yaml_parser_set_input_string(&parser, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    reader r(schema, fields, expansion_bound(text.size()));
    std::string fault;
    for (bool done = false; !done && fault.empty();) {
        yaml_event_t e;
        if (!yaml_parser_parse(&parser, &e)) {
            // The reader (encoding, control characters) says where by a byte offset, the
            // scanner and the parser by a mark.
            const yaml_mark_t& mark = parser.problem ? parser.problem_mark : parser.mark;
            fault = (parser.error == YAML_READER_ERROR ? "byte " + std::to_string(parser.problem_offset)
                                                       : "line " + std::to_string(mark.line + 1)) +
                    ": " + (parser.problem ? parser.problem : "not YAML") +
                    (parser.context ? std::string(" ") + parser.context : std::string());
            // The failed call produced no event to delete; the parser itself is still freed below.
            break;
        }
        done = e.type == YAML_STREAM_END_EVENT;
        fault = r.event(e);
        // The reader copies the strings it keeps, so the event can be freed at once, after a fault
        // too.
        yaml_event_delete(&e);
    }
    yaml_parser_delete(&parser);
    return fault;
}

}  // namespace organiser

#else

namespace organiser {

bool yaml_supported() { return false; }

// Returns a reason, not an empty string, so that a file left unread cannot pass for one without
// fields.
std::string read_yaml_fields(std::string_view, yaml_fields&, yaml_schema) {
    return "this derivative-judge is built without libyaml and reads no YAML; verify the package with a native build";
}

}  // namespace organiser

#endif
