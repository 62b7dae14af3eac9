#include "verify/yaml_fields.h"

#include <cstdlib>
#include <vector>

namespace organiser {

namespace {

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// A double-quoted scalar that starts at text[0]: false when it is malformed or
// anything but a comment follows it.
bool double_quoted(std::string_view text, std::string& value) {
    size_t k = 1;
    for (; k < text.size() && text[k] != '"'; ++k) {
        if (text[k] != '\\') {
            value += text[k];
            continue;
        }
        if (++k == text.size()) return false;
        switch (text[k]) {
            case '"': case '\\': case '/': value += text[k]; break;
            case 'n': value += '\n'; break;
            case 't': value += '\t'; break;
            case 'r': value += '\r'; break;
            case '0': value += '\0'; break;
            case 'x': {
                if (text.size() - k < 3) return false;
                const int high = hex_digit(text[k + 1]), low = hex_digit(text[k + 2]);
                if (high < 0 || low < 0) return false;
                value += char(high * 16 + low);
                k += 2;
                break;
            }
            default: return false;
        }
    }
    if (k == text.size()) return false;
    const std::string_view rest = trimmed(text.substr(k + 1));
    return rest.empty() || rest.front() == '#';
}

bool single_quoted(std::string_view text, std::string& value) {
    size_t k = 1;
    for (; k < text.size(); ++k) {
        if (text[k] != '\'') {
            value += text[k];
        } else if (k + 1 < text.size() && text[k + 1] == '\'') {
            value += '\'';
            ++k;
        } else {
            break;
        }
    }
    if (k == text.size()) return false;
    const std::string_view rest = trimmed(text.substr(k + 1));
    return rest.empty() || rest.front() == '#';
}

// A plain scalar ends before a comment, which begins with a '#' after a blank.
std::string plain(std::string_view text) {
    for (size_t k = 1; k < text.size(); ++k)
        if (text[k] == '#' && (text[k - 1] == ' ' || text[k - 1] == '\t')) return std::string(trimmed(text.substr(0, k)));
    return std::string(text);
}

}  // namespace

std::string read_yaml_fields(std::string_view text, yaml_fields& fields) {
    struct open_key {
        size_t indent;
        std::string name;
    };
    std::vector<open_key> open;
    size_t skip_deeper_than = std::string_view::npos;  // inside a block scalar or a list
    int line_number = 0;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++line_number;
        const std::string where = "line " + std::to_string(line_number) + ": ";

        const size_t indent = line.find_first_not_of(' ');
        if (indent == std::string_view::npos) continue;
        const std::string_view content = trimmed(line.substr(indent));
        if (content.empty() || content.front() == '#') continue;
        if (skip_deeper_than != std::string_view::npos && indent > skip_deeper_than) continue;
        skip_deeper_than = std::string_view::npos;
        if (line[indent] == '\t') return where + "a tab in the indentation";
        if (content.front() == '-' || content == "---" || content == "...") {
            if (content == "---" || content == "...") continue;  // the document's markers
            skip_deeper_than = indent;                          // a list item, and what belongs to it
            continue;
        }
        const size_t colon = content.find(": ") != std::string_view::npos ? content.find(": ")
                             : content.back() == ':'                      ? content.size() - 1
                                                                          : std::string_view::npos;
        if (colon == std::string_view::npos || colon == 0) return where + "not a 'key: value' line";
        while (!open.empty() && open.back().indent >= indent) open.pop_back();
        std::string key;
        for (const open_key& k : open) key += k.name + ".";
        key += std::string(trimmed(content.substr(0, colon)));
        const std::string_view rest = trimmed(content.substr(colon + 1));

        yaml_value value{"", false, line_number};
        if (rest.empty() || rest.front() == '#') {
            open.push_back({indent, std::string(trimmed(content.substr(0, colon)))});
        } else if (rest.front() == '"') {
            value.quoted = true;
            if (!double_quoted(rest, value.text)) return where + "a double-quoted value that is not closed on its line";
        } else if (rest.front() == '\'') {
            value.quoted = true;
            if (!single_quoted(rest, value.text)) return where + "a single-quoted value that is not closed on its line";
        } else if (rest.front() == '|' || rest.front() == '>') {
            skip_deeper_than = indent;  // a block scalar: its lines are passed over
            value.text = std::string(rest);
        } else {
            value.text = plain(rest);
        }
        if (!fields.emplace(key, value).second) return where + "the key " + key + " a second time";
    }
    return "";
}

}  // namespace organiser
