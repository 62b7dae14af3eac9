#include "package/statement_html.h"

#include <cctype>
#include <map>

namespace organiser {

namespace {

struct converter {
    std::string_view in;
    size_t at = 0;
    std::string& unknown;
    bool in_item = false;

    bool done() const { return at >= in.size(); }

    std::string command_name() {
        const size_t start = at;
        while (!done() && std::isalpha(static_cast<unsigned char>(in[at]))) ++at;
        return std::string(in.substr(start, at - start));
    }

    // The text of a {group}, converted; a lone character when there is no brace.
    std::string group() {
        if (done()) return "";
        if (in[at] != '{') return inline_text(at + 1);
        const size_t start = ++at;
        int depth = 1;
        size_t end = start;
        for (; end < in.size() && depth > 0; ++end) {
            if (in[end] == '\\') ++end;
            else if (in[end] == '{') ++depth;
            else if (in[end] == '}') --depth;
        }
        const size_t close = depth == 0 ? end - 1 : in.size();
        converter inner{in.substr(0, close), start, unknown};
        std::string text = inner.inline_text(close);
        at = depth == 0 ? end : in.size();
        return text;
    }

    // An empty {} after a command word, as latex_escaped writes it.
    void skip_empty_group() {
        if (in.substr(at, 2) == "{}") at += 2;
    }

    std::string command() {
        static const std::map<std::string, std::string> SYMBOLS = {
            {"cdot", "\u00B7"},  {"le", "\u2264"},        {"ge", "\u2265"},          {"lfloor", "\u230A"},
            {"rfloor", "\u230B"}, {"bmod", "mod"},        {"textbackslash", "\\"},   {"textasciicircum", "^"},
            {"textasciitilde", "~"}, {"textless", "&lt;"}, {"textgreater", "&gt;"}, {"textbar", "|"},
        };
        if (done()) return "\\";
        const char c = in[at];
        if (!std::isalpha(static_cast<unsigned char>(c))) {
            ++at;
            switch (c) {
                case '&': return "&amp;";
                case '{': case '}': case '$': case '#': case '_': case '%': return std::string(1, c);
                case ',': return "\u2009";
                case '\\': return "<br>";
                case '[': return "</p>\n<p class=\"display\">";
                case ']': return "</p>\n<p>";
                default:
                    if (unknown.empty()) unknown = std::string("\\") + c;
                    return std::string("\\") + c;
            }
        }
        const std::string name = command_name();
        if (const auto s = SYMBOLS.find(name); s != SYMBOLS.end()) {
            skip_empty_group();
            return s->second;
        }
        if (name == "sqrt") return "\u221A" + group();
        if (name == "texttt") return "<code>" + group() + "</code>";
        if (name == "item") {
            std::string text = in_item ? "</li>\n<li>" : "<li>";
            in_item = true;
            return text;
        }
        if (name == "begin" || name == "end") {
            const std::string environment = group();
            if (environment == "enumerate") {
                if (name == "begin") return "</p>\n<ol>\n";
                std::string text = in_item ? "</li>\n</ol>\n<p>" : "</ol>\n<p>";
                in_item = false;
                return text;
            }
        }
        for (const char* heading : {"problemname", "section", "subsection"})
            if (name == heading) {
                if (!done() && in[at] == '*') ++at;
                const char* tag = name == "problemname" ? "h1" : name == "section" ? "h2" : "h3";
                return std::string("</p>\n<") + tag + ">" + group() + "</" + tag + ">\n<p>";
            }
        if (unknown.empty()) unknown = "\\" + name;
        return "\\" + name;
    }

    // The text up to `end`, converted.
    std::string inline_text(size_t end) {
        std::string out;
        while (at < end && !done()) {
            const char c = in[at++];
            switch (c) {
                case '\\': out += command(); break;
                case '$': break;  // math reads as the text around it
                case '{': case '}': break;
                case '^': out += "<sup>" + group() + "</sup>"; break;
                case '_': out += "<sub>" + group() + "</sub>"; break;
                case '~': out += "\u00A0"; break;
                case '&': out += "&amp;"; break;
                case '<': out += "&lt;"; break;
                case '>': out += "&gt;"; break;
                case '%':
                    while (at < end && in[at] != '\n') ++at;
                    break;
                case '\n':
                    if (at < end && in[at] == '\n') {
                        while (at < end && in[at] == '\n') ++at;
                        out += "</p>\n<p>";
                    } else {
                        out += '\n';
                    }
                    break;
                default: out += c;
            }
        }
        return out;
    }
};

// Paragraphs left empty by the headings and lists around them.
std::string without_empty_paragraphs(std::string html) {
    for (const char* empty : {"<p></p>\n", "<p>\n</p>\n", "<p></p>", "<p>\n</p>"})
        for (size_t k; (k = html.find(empty)) != std::string::npos;) html.erase(k, std::char_traits<char>::length(empty));
    return html;
}

}  // namespace

std::string html_text(std::string_view html) {
    std::string text;
    const size_t head_end = html.find("</head>");
    size_t at = head_end == std::string_view::npos ? 0 : head_end + 7;
    static const std::pair<const char*, const char*> ENTITIES[] = {
        {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&nbsp;", " "}};
    while (at < html.size()) {
        if (html[at] == '<') {
            const size_t close = html.find('>', at);
            at = close == std::string_view::npos ? html.size() : close + 1;
            continue;
        }
        bool entity = false;
        for (const auto& [name, value] : ENTITIES)
            if (html.substr(at, std::char_traits<char>::length(name)) == name) {
                text += value;
                at += std::char_traits<char>::length(name);
                entity = true;
                break;
            }
        if (!entity) text += html[at++];
    }
    return text;
}

std::string html_escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

std::string statement_html(std::string_view title, std::string_view latex, std::string& unknown) {
    unknown.clear();
    converter c{latex, 0, unknown};
    const std::string body = without_empty_paragraphs("<p>" + c.inline_text(latex.size()) + "</p>\n");
    return "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + html_escaped(title) +
           "</title>\n<style>p.display { text-align: center; }</style>\n</head>\n<body>\n" + body + "</body>\n</html>\n";
}

}  // namespace organiser
