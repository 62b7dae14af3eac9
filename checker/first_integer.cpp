#include "first_integer.h"

namespace checker {

namespace {

bool is_digit(int c) { return c >= '0' && c <= '9'; }
bool is_space(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }  // the "C" locale's white space

// The significant digits of one stream's first integer, one at a time.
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
    void sbumpc() { buffer.sbumpc(); }
};

struct digit_reader {
    byte_source in;
    first_integer value;
    bool ended = false;

    explicit digit_reader(std::istream& stream) : in{*stream.rdbuf()} {
        int c = in.sgetc();
        while (is_space(c)) {
            in.sbumpc();
            c = in.sgetc();
        }
        bool minus = false;
        if (c == '+' || c == '-') {
            minus = c == '-';
            in.sbumpc();
            c = in.sgetc();
        }
        while (c == '0') {
            value.present = true;
            in.sbumpc();
            c = in.sgetc();
        }
        value.present = value.present || is_digit(c);
        value.negative = minus && is_digit(c);  // after the zeros: a non-zero value follows
        ended = !is_digit(c);
    }

    // The next significant digit, or -1 after the last.
    int next() {
        if (ended) return -1;
        const int c = in.sgetc();
        if (!is_digit(c)) {
            ended = true;
            return -1;
        }
        in.sbumpc();
        if (value.head.size() < SHOWN_DIGITS_MAX) value.head.push_back(char(c));
        ++value.digits;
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
