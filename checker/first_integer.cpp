#include "first_integer.h"

namespace checker {

namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }  // the "C" locale's white space

// Byte access to a stream's buffer, without the formatted-input overhead per byte. A
// failing read (a directory, a device error) reads as the end of the file, as it
// ends a formatted extraction.
struct byte_source {
    std::streambuf& buffer;
    bool failed = false;
    int sgetc() {
        try {
            return buffer.sgetc();
        } catch (...) {
            failed = true;
            return std::char_traits<char>::eof();
        }
    }
    // Consumes the byte looked at and looks at the next.
    int advance() {
        buffer.sbumpc();
        return sgetc();
    }
};

// The significant digits of one stream's first integer, one at a time.
struct digit_reader {
    byte_source in;
    first_integer value;
    int look;  // the byte looked at and not yet consumed

    explicit digit_reader(std::istream& stream) : in{*stream.rdbuf()}, look(in.sgetc()) {
        while (is_space(look)) look = in.advance();
        bool minus = false;
        if (look == '+' || look == '-') {
            minus = look == '-';
            look = in.advance();
        }
        while (look == '0') {
            value.present = true;
            look = in.advance();
        }
        value.present = value.present || is_digit(look);
        value.negative = minus && is_digit(look);  // after the zeros: a non-zero value follows
    }

    // The next significant digit, or -1 after the last. Nothing behind the number is read.
    int next() {
        if (!is_digit(look)) return -1;
        const int c = look;
        if (value.head.size() < SHOWN_DIGITS_MAX) value.head.push_back(char(c));
        ++value.digits;
        look = in.advance();
        return c;
    }
};

}  // namespace

comparison compare_first_integers(std::istream& contestant, std::istream& answer) {
    digit_reader a(contestant), b(answer);
    comparison r;
    digit_difference& d = r.difference;
    char before[CONTEXT_DIGITS];  // the last common digits, the one at position p at (p - 1) % CONTEXT_DIGITS
    uint64_t position = 0;
    for (;;) {
        const int da = a.next(), db = b.next();
        if (da < 0 && db < 0) break;
        ++position;
        if (d.position == 0) {
            if (da == db) {
                before[(position - 1) % CONTEXT_DIGITS] = char(da);
                continue;
            }
            d.position = position;
            const uint64_t kept = position - 1 < CONTEXT_DIGITS ? position - 1 : CONTEXT_DIGITS;
            for (uint64_t p = position - kept; p < position; ++p) d.before.push_back(before[(p - 1) % CONTEXT_DIGITS]);
        }
        if (da >= 0 && d.contestant.size() < CONTEXT_DIGITS) d.contestant.push_back(char(da));
        if (db >= 0 && d.answer.size() < CONTEXT_DIGITS) d.answer.push_back(char(db));
    }
    r.contestant = a.value;
    r.contestant.read_failed = a.in.failed;
    r.answer = b.value;
    r.answer.read_failed = b.in.failed;
    r.equal = a.value.present && b.value.present && d.position == 0 && a.value.negative == b.value.negative;
    return r;
}

std::string shown_value(const first_integer& value) {
    if (!value.present) return "none";
    if (value.digits == 0) return "0";
    std::string text = value.negative ? "-" : "";
    text += value.head;
    if (value.digits > value.head.size()) text += "...[" + std::to_string(value.digits) + " digits]";
    return text;
}

std::string mismatch_line(const comparison& result) {
    std::string line = shown_value(result.contestant) + " " + shown_value(result.answer);
    const digit_difference& d = result.difference;
    if (d.position <= SHOWN_DIGITS_MAX) return line;  // the shown digits tell where (or no digit differs)
    const auto around = [&d](const std::string& from, uint64_t digits) {
        std::string text = d.position - 1 > d.before.size() ? "..." : "";
        text += d.before;
        text += '[';
        text += from.substr(0, 1);
        text += ']';
        if (!from.empty()) text += from.substr(1);
        if (digits > d.position - 1 + from.size()) text += "...";
        return text;
    };
    line += " at digit " + std::to_string(d.position) + ": " + around(d.contestant, result.contestant.digits) +
            " vs " + around(d.answer, result.answer.digits);
    return line;
}

}  // namespace checker
