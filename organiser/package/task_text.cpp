/*
 * Checks the words an organiser gives a package and writes them so that YAML and LaTeX take them
 * as plain text. The checkers return an empty string for accepted input and otherwise a reason
 * that can be shown as it is. Titles and statements are walked one UTF-8 sequence at a time by a
 * shared decoder. The two escapers check nothing and copy every byte from 0x80 up unchanged, so
 * their output is valid UTF-8 only if their input was.
 */
#include "package/task_text.h"

#include <cstdint>
#include <cstdio>

namespace organiser {

namespace {

// The length of the UTF-8 sequence that starts at text[k], or 0 when none does
// (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF).
size_t utf8_sequence(std::string_view text, size_t k) {
    // Unsigned on purpose: where char is signed, a byte such as 0xC3 would be negative and pass
    // the ASCII test below. The caller must give k < text.size().
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(k);
    if (lead < 0x80) return 1;
    size_t length;
    uint32_t value;
    // 0xC0 and 0xC1 are left out because they could only start overlong forms of ASCII; leads
    // above 0xF4 would pass U+10FFFF.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is refused here, before the loop would read past
    // it.
    if (text.size() - k < length) return 0;
    for (size_t i = 1; i < length; ++i) {
        if ((byte(k + i) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        value = value << 6 | (byte(k + i) & 0x3F);
    }
    // The smallest value that needs each length, indexed by length. E0 80 AF decodes to 0x2F,
    // below the 0x800 of three bytes, and so is refused as overlong.
    const uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < least[length] || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF) return 0;
    return length;
}

}  // namespace

// Length is judged before content, so a name with both faults reports its length. The explicit
// ranges keep the answer independent of the locale.
std::string short_name_fault(std::string_view name) {
    if (name.empty()) return "the name is empty";
    if (name.size() > NAME_MAX_LENGTH) return "the name has more than 64 characters";
    for (const char c : name) {
        const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                             c == '_';
        if (!allowed)
            return "the name '" + std::string(name) +
                   "' holds a character other than letters, digits, '-' and '_'; "
                   "it becomes a key and a directory name in the judging system";
    }
    return "";
}

std::string title_fault(std::string_view title) {
    if (title.empty()) return "the title is empty";
    if (title.size() > TITLE_MAX_LENGTH) return "the title has more than 200 bytes";
    // The step is the length of the sequence just checked, so k always stands on the start of a
    // character and a stray continuation byte is found as a fault.
    for (size_t k = 0; k < title.size();) {
        const auto c = static_cast<uint8_t>(title[k]);
        if (c < 0x20 || c == 0x7F)
            return "the title holds a control character (a line end, a tab, ...); it is one line of text";
        const size_t length = utf8_sequence(title, k);
        if (length == 0) return "the title is not UTF-8 text";
        k += length;
    }
    return "";
}

// Narrower than short_name_fault: capitals, '-' and '_' pass there and fail here, so a name
// accepted by the one still needs the other.
std::string kattis_short_name_fault(std::string_view name) {
    if (name.empty() || name.size() > NAME_MAX_LENGTH) return "a short name has 1 to 64 characters";
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return "problemtools takes a short name only of the letters a-z and the digits 0-9";
    return "";
}

// Works on the spelling alone: "out/sum.zip/" loses its slash, then its directory, then its
// ending, and gives "sum". The result may be empty, as for "/" or ".zip", or hold characters that
// kattis_short_name_fault refuses; nothing is judged here.
std::string kattis_short_name(std::string_view path) {
    while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
    const size_t slash = path.rfind('/');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name.ends_with(".zip")) name.remove_suffix(4);
    return std::string(name);
}

std::string statement_text_fault(std::string_view text) {
    for (size_t k = 0; k < text.size();) {
        const auto c = static_cast<uint8_t>(text[k]);
        // Tested before the decoder, which accepts control characters as ordinary one-byte
        // sequences. Offsets in both messages count bytes from 0.
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f') || c == 0x7F)
            return "a control character (byte " + std::to_string(c) + ") at offset " + std::to_string(k) +
                   "; a statement is text";
        const size_t length = utf8_sequence(text, k);
        if (length == 0) return "not UTF-8 text at offset " + std::to_string(k) + "; a statement is text";
        k += length;
    }
    return "";
}

std::string yaml_quoted(std::string_view text) {
    std::string quoted = "\"";
    for (const char c : text) {
        const auto byte = static_cast<uint8_t>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20 || byte == 0x7F) {
            // Four characters and the closing zero fit: a line feed becomes \x0A, which keeps the
            // scalar on one line. Bytes from 0x80 up must not take this way, since YAML reads \xC3
            // as the character U+00C3 and not as one byte of a sequence.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(byte));
            quoted += escape;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

// One pass over the input, so the backslashes and braces that the replacements bring in are not
// escaped again, as they would be by replacing one character after another over the whole text.
std::string latex_escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        switch (c) {
            // The empty braces end the command's name: "a\b" becomes "a\textbackslash{}b", where
            // without them LaTeX would read the b as part of the name, or swallow a space that
            // follows.
            case '\\': escaped += "\\textbackslash{}"; break;
            case '{': escaped += "\\{"; break;
            case '}': escaped += "\\}"; break;
            case '$': escaped += "\\$"; break;
            case '&': escaped += "\\&"; break;
            case '#': escaped += "\\#"; break;
            case '_': escaped += "\\_"; break;
            case '%': escaped += "\\%"; break;
            case '^': escaped += "\\textasciicircum{}"; break;
            case '~': escaped += "\\textasciitilde{}"; break;
            // These three are not special to LaTeX, but in its old default font encoding they
            // print as other signs in running text.
            case '<': escaped += "\\textless{}"; break;
            case '>': escaped += "\\textgreater{}"; break;
            case '|': escaped += "\\textbar{}"; break;
            case '\r': break;  // a CR LF line end becomes LF
            default: escaped += c;
        }
    }
    return escaped;
}

}  // namespace organiser
