/*
 * Builds statement_source values from three kinds of body and reads a body, written in a small
 * LaTeX subset, into styled blocks. The builders differ in the body: the built-in task text,
 * escaped plain text, or given LaTeX without its title command. For the blocks, one reader walks
 * the text: read() handles plain characters and groups, command() handles what follows a
 * backslash, and both recurse for nested text. Printed text passes through emit(), which appends
 * to the last open block. Blocks, the open flag and the item count are shared by these calls,
 * while the style is handed down, so that a group's style ends with the group.
 */
#include "package/statement_source.h"

#include <utility>

#include "package/task_statement.h"
#include "package/task_text.h"

namespace organiser {

statement_source task_statement_source(std::string_view title, const test_bounds& bounds,
                                       std::vector<statement_sample> samples) {
    return {std::string(title), task_statement_body(bounds), std::move(samples)};
}

statement_source plain_statement_source(std::string_view title, std::string_view text,
                                        std::vector<statement_sample> samples) {
    // The body is later read as LaTeX, so plain text has to be escaped here, or a dollar sign or
    // backslash in it would act as markup.
    return {std::string(title), latex_escaped(text), std::move(samples)};
}

namespace {

// The end of the group that opens at text[open] == '{': the index of its closing
// brace, or text.size() when it is never closed. Escaped braces do not count.
size_t group_end(std::string_view text, size_t open) {
    int depth = 0;
    for (size_t k = open; k < text.size(); ++k) {
        if (text[k] == '\\') {
            ++k;
        } else if (text[k] == '{') {
            ++depth;
        } else if (text[k] == '}' && --depth == 0) {
            return k;
        }
    }
    return text.size();
}

}  // namespace

statement_source latex_statement_source(std::string_view title, std::string_view latex,
                                        std::vector<statement_sample> samples) {
    std::string body(latex);
    if (const size_t at = body.find("\\problemname{"); at != std::string::npos) {
        // The searched text is 13 characters long with its brace last, so at + 12 is the index of
        // the opening brace that group_end expects.
        const size_t end = group_end(body, at + 12);
        // With a closing brace the erased stretch includes it. Without one, everything from the
        // command to the end of the body goes, since nothing tells where the title stops.
        body.erase(at, end == body.size() ? end - at : end + 1 - at);
    }
    return {std::string(title), body, std::move(samples)};
}

std::string sample_number(size_t k, size_t count) {
    std::string number;
    if (count > 1) number.append(" ").append(std::to_string(k + 1));
    return number;
}

std::string statement_latex(const statement_source& source) {
    std::string body = source.text;
    // An empty body stays empty; the test also guards back(), which must not be called on an empty
    // string.
    if (!body.empty() && body.back() != '\n') body += '\n';
    // Only the title is escaped, because it is plain text while the body is LaTeX already.
    return "\\problemname{" + latex_escaped(source.title) + "}\n\n" + body;
}

namespace {

// The style in force at one point of the text. All but math are copied into the runs; math only
// steers how characters are read, such as italic letters, the minus sign, and ^ and _.
struct style {
    bool italic = false, mono = false, superscript = false, subscript = false, math = false;
};

// The subset's symbols and the characters they print.
struct symbol {
    std::string_view command, text;
};
// command() looks a name up here after its own cases. It collects ASCII letters only, so an entry
// with a digit or another sign in its name would never match.
constexpr symbol SYMBOLS[] = {
    {"cdot", "\u00B7"},     {"times", "\u00D7"},  {"le", "\u2264"},      {"leq", "\u2264"},  {"ge", "\u2265"},
    {"geq", "\u2265"},      {"ne", "\u2260"},     {"neq", "\u2260"},     {"pm", "\u00B1"},   {"infty", "\u221E"},
    {"lfloor", "\u230A"},   {"rfloor", "\u230B"}, {"lceil", "\u2308"},   {"rceil", "\u2309"}, {"bmod", " mod "},
    {"ldots", "\u2026"},    {"dots", "\u2026"},   {"cdots", "\u22EF"},   {"to", "\u2192"},   {"approx", "\u2248"},
    {"textbackslash", "\\"}, {"textasciicircum", "^"}, {"textasciitilde", "~"}, {"textless", "<"},
    {"textgreater", ">"},   {"textbar", "|"},     {"quad", "\u2003"},    {"qquad", "\u2003\u2003"},
    {"ell", "\u2113"},      {"alpha", "\u03B1"},  {"beta", "\u03B2"},    {"epsilon", "\u03B5"},
};

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

struct reader {
    std::vector<statement_block> blocks;
    bool open = false;  // whether blocks.back() takes more text
    int item_count = 0;
    std::string unknown;  // the first command outside the subset

    // Ends the open block: trailing blanks are cut, runs left empty are removed, and a block
    // without runs is dropped. The loop goes back over several runs, since a blank may stand alone
    // in a run of its own style. Calling it with no open block does nothing.
    void close() {
        if (!open) return;
        open = false;
        auto& runs = blocks.back().runs;
        while (!runs.empty()) {
            std::string& t = runs.back().text;
            while (!t.empty() && t.back() == ' ') t.pop_back();
            if (!t.empty()) break;
            runs.pop_back();
        }
        if (runs.empty()) blocks.pop_back();
    }

    void start(block_kind kind) {
        close();
        // The item is counted when it starts, so an item that close() later drops as empty has
        // still used its number: after \item \item a, the block kept is number 2.
        blocks.push_back({kind, {}, kind == block_kind::list_item ? ++item_count : 0});
        open = true;
    }

    void emit(std::string_view text, const style& s) {
        if (text.empty()) return;
        if (text == " ") {  // blanks are single, and none opens a block or starts one
            // Reading text.back() needs no check for an empty text, because a run is only added
            // below together with text that is not empty.
            if (!open || blocks.back().runs.empty() || blocks.back().runs.back().text.back() == ' ') return;
        }
        if (!open) start(block_kind::paragraph);
        auto& runs = blocks.back().runs;
        const bool italic = s.italic;
        // A new run begins only where the look changes: in a formula, 2ab becomes an upright run
        // "2" and an italic run "ab". The math flag is not compared, as a run does not hold it.
        if (runs.empty() || runs.back().italic != italic || runs.back().mono != s.mono ||
            runs.back().superscript != s.superscript || runs.back().subscript != s.subscript)
            runs.push_back({"", italic, s.mono, s.superscript, s.subscript});
        runs.back().text += text;
    }

    // Reads text[from, to) in style s.
    void read(std::string_view text, size_t from, size_t to, style s) {
        for (size_t k = from; k < to;) {
            const char c = text[k];
            if (c == '\\') {
                k = command(text, k + 1, to, s);
            } else if (c == '%') {  // a comment, to the end of its line
                while (k < to && text[k] != '\n') ++k;
            } else if (c == '$') {
                // This changes the call's own copy of the style, so a formula left open inside a
                // group does not reach past that group.
                s.math = !s.math;
                ++k;
            } else if (c == '{') {
                // group_end searches the whole text, not just this range, so its result is held to
                // the range's end.
                const size_t end = std::min(group_end(text, k), to);
                read(text, k + 1, end, s);
                k = end + 1;
            } else if (c == '}') {
                ++k;
            } else if (c == '\n' || is_blank(c)) {
                // A blank line (only blanks between two line ends) parts paragraphs.
                int line_ends = 0;
                while (k < to && is_blank(text[k])) line_ends += text[k++] == '\n';
                // Only a paragraph ends at a blank line. Inside a list item or a displayed formula
                // it counts as one blank, so an item may span several source paragraphs.
                if (line_ends >= 2 && open && blocks.back().kind == block_kind::paragraph)
                    close();
                else
                    emit(" ", s);
            } else if (c == '~') {
                emit("\u00A0", s);
                ++k;
            } else if (s.math && (c == '^' || c == '_')) {
                // The flag is added to the current style, so that in x^{a_b} the b carries both
                // superscript and subscript. Outside formulas the two signs print as themselves.
                style inner = s;
                (c == '^' ? inner.superscript : inner.subscript) = true;
                k = argument(text, k + 1, to, inner);
            } else if (s.math && c == '-') {
                emit("\u2212", s);
                ++k;
            } else if (!s.math && c == '-' && k + 1 < to && text[k + 1] == '-') {
                emit("\u2013", s);
                k += 2;
                // Three hyphens give the same dash as two.
                if (k < to && text[k] == '-') ++k;
            } else {
                // One UTF-8 character, in italics when it is a letter of a formula.
                size_t end = k + 1;
                while (end < to && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
                // The italics go into a copy, or a digit after a letter would turn italic as well.
                style t = s;
                t.italic = s.italic || (s.math && is_letter(c));
                emit(text.substr(k, end - k), t);
                k = end;
            }
        }
    }

    // One argument: a group, or else a single character; returns the index behind it.
    size_t argument(std::string_view text, size_t k, size_t to, const style& s) {
        while (k < to && is_blank(text[k])) ++k;
        if (k >= to) return k;
        if (text[k] == '{') {
            const size_t end = std::min(group_end(text, k), to);
            read(text, k + 1, end, s);
            return std::min(end + 1, to);
        }
        // A command as argument is taken by its name alone, or as a backslash and one sign. In
        // x^\infty the whole \infty is raised.
        if (text[k] == '\\') {
            size_t end = k + 1;
            while (end < to && is_letter(text[end])) ++end;
            if (end == k + 1 && end < to) ++end;
            read(text, k, end, s);
            return end;
        }
        // Without braces only one character belongs to the argument, as in TeX: 10^12 raises the 1
        // and leaves the 2 on the line, so longer exponents need braces.
        read(text, k, k + 1, s);
        return k + 1;
    }

    // The text of a group argument without reading it, and the index behind it.
    std::string_view raw_argument(std::string_view text, size_t& k, size_t to) {
        while (k < to && is_blank(text[k])) ++k;
        if (k >= to || text[k] != '{') return {};
        const size_t end = std::min(group_end(text, k), to);
        const std::string_view inside = text.substr(k + 1, end - k - 1);
        k = std::min(end + 1, to);
        return inside;
    }

    // The command whose name starts at text[k]; returns the index behind it.
    size_t command(std::string_view text, size_t k, size_t to, style s) {
        if (k >= to) return k;
        if (!is_letter(text[k])) {  // a control symbol
            const char c = text[k];
            if (c == '[') {
                // start() ends the text before the formula, and the close() below makes the text
                // after it open a new paragraph. An unclosed formula runs to the end of the range.
                start(block_kind::display);
                const size_t close_at = text.find("\\]", k + 1);
                const size_t end = close_at == std::string_view::npos ? to : std::min(close_at, to);
                style math = s;
                math.math = true;
                read(text, k + 1, end, math);
                close();
                return std::min(end + 2, to);
            }
            if (c == ',' || c == ';' || c == ' ' || c == '\n' || c == '\\') {
                emit(" ", s);
            } else if (c != ']') {
                emit(text.substr(k, 1), s);  // \{ \} \$ \& \# \_ \% print as themselves
            }
            return k + 1;
        }
        size_t end = k;
        while (end < to && is_letter(text[end])) ++end;
        const std::string_view name = text.substr(k, end - k);
        k = end;
        // The star is skipped before the name is compared, so \section* and \section read alike.
        if (k < to && text[k] == '*') ++k;

        if (name == "section" || name == "subsection" || name == "subsubsection") {
            start(name == "section" ? block_kind::section : block_kind::subsection);
            // The heading starts from an empty style, so emphasis around the command does not
            // carry into it.
            k = argument(text, k, to, {});
            close();
            return k;
        }
        if (name == "begin" || name == "end") {
            const std::string_view environment = raw_argument(text, k, to);
            if (environment == "enumerate" || environment == "itemize") {
                // \begin and \end share this path: both end the open block and reset the count, so
                // that the next list starts from 1.
                close();
                item_count = 0;
            } else if (unknown.empty()) {
                unknown = "\\begin{" + std::string(environment) + "}";
            }
            return k;
        }
        if (name == "item") {
            start(block_kind::list_item);
            return k;
        }
        if (name == "par") {
            close();
            return k;
        }
        if (name == "problemname") {
            raw_argument(text, k, to);
            return k;
        }
        if (name == "texttt" || name == "emph" || name == "textit" || name == "textbf" || name == "text" ||
            name == "mathrm" || name == "textrm" || name == "mathit") {
            style inner = s;
            if (name == "texttt") inner.mono = true;
            if (name == "emph" || name == "textit" || name == "mathit") inner.italic = true;
            // Leaving math keeps the letters upright, so \mathrm{gcd} is not set in italics;
            // \textbf changes nothing, as style has no bold.
            if (name == "text" || name == "textrm" || name == "mathrm") inner.math = false;
            return argument(text, k, to, inner);
        }
        if (name == "sqrt") {
            emit("\u221A", s);
            size_t probe = k;
            // A copy of the index is used to look ahead, because argument() must still read the
            // same group from k.
            const std::string_view inside = raw_argument(text, probe, to);
            // One byte needs no parentheses: \sqrt{y} prints a root sign and y, \sqrt{y+1} puts
            // y+1 in parentheses. An argument without braces leaves inside empty and gets them
            // too.
            const bool plain = inside.size() == 1;
            if (!plain) emit("(", s);
            k = argument(text, k, to, s);
            if (!plain) emit(")", s);
            return k;
        }
        for (const symbol& sym : SYMBOLS)
            if (sym.command == name) {
                emit(sym.text, s);
                // An empty group only ends the command's name, so it is swallowed, and a blank
                // behind it still prints.
                if (k + 1 < to && text[k] == '{' && text[k + 1] == '}') return k + 2;
                if (!s.math)  // a control word's blanks are its own
                    while (k < to && text[k] == ' ') ++k;
                return k;
            }
        // Unknown: the command goes, the text of a group that follows it stays.
        if (unknown.empty()) unknown = "\\" + std::string(name);
        while (k < to && text[k] == ' ') ++k;
        return k;
    }
};

}  // namespace

std::vector<statement_block> statement_blocks(std::string_view text, std::string* unknown) {
    reader r;
    r.read(text, 0, text.size(), {});
    // Needed at the end of the text, where no later block start would trim the last block or drop
    // it when empty.
    r.close();
    if (unknown) *unknown = r.unknown;
    return r.blocks;
}

}  // namespace organiser
