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
    int sgetc() {
        try {
            return buffer.sgetc();
        } catch (...) {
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
    bool same_digits = true;
    for (;;) {
        const int da = a.next(), db = b.next();
        if (da < 0 && db < 0) break;
        if (da != db) same_digits = false;
    }
    comparison r;
    r.contestant = a.value;
    r.answer = b.value;
    r.equal = a.value.present && b.value.present && same_digits && a.value.negative == b.value.negative;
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

}  // namespace checker
