/*
 * Reads, compares and rounds decimals held as strings of digits, so no value is rounded on the way
 * in. parse_decimal brings each into a normal form without outer zeros and without a negative
 * zero, and the other functions rely on it. A decimal built in another way must keep that form.
 */
#include "validate/decimal.h"

#include <limits>

namespace organiser {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Compares two magnitudes: the integer parts by length, then both digit by digit;
// the normal form (no leading or trailing zeros) makes the length decide first.
int compare_magnitudes(const decimal& a, const decimal& b) {
    if (a.integer_digits.size() != b.integer_digits.size())
        return a.integer_digits.size() < b.integer_digits.size() ? -1 : 1;
    if (const int c = a.integer_digits.compare(b.integer_digits)) return c < 0 ? -1 : 1;
    // Fractions compare from the point on, so length does not decide: "5" is above "49", as 0.5 is
    // above 0.49.
    if (const int c = a.fraction_digits.compare(b.fraction_digits)) return c < 0 ? -1 : 1;  // a prefix is smaller
    return 0;
}

// The magnitude of the integer part, saturated at 2^63.
uint64_t integer_magnitude(const decimal& d) {
    constexpr uint64_t LIMIT = uint64_t{1} << 63;
    // Twenty digits without a leading zero are at least 10^19, already above 2^63.
    if (d.integer_digits.size() > 19) return LIMIT;
    uint64_t v = 0;
    for (const char c : d.integer_digits) v = v * 10 + uint64_t(c - '0');  // 19 digits fit 64 bits
    return v < LIMIT ? v : LIMIT;
}

// -m or m as an int64_t, clamped.
int64_t signed_clamped(bool negative, uint64_t m) {
    constexpr uint64_t LIMIT = uint64_t{1} << 63;
    // The clamp comes first, so the negation only meets values below 2^63, which int64_t holds.
    if (negative) return m >= LIMIT ? std::numeric_limits<int64_t>::min() : -int64_t(m);
    return m >= LIMIT ? std::numeric_limits<int64_t>::max() : int64_t(m);
}

}  // namespace

// Digits may be missing on one side of the point but not on both: "5." and ".5" are read, while
// "", "-" and "." are refused, as is "1e3". `value` is untouched on failure.
bool parse_decimal(std::string_view text, decimal& value) {
    size_t p = 0;
    bool negative = false;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) negative = text[p++] == '-';
    const size_t integer_start = p;
    while (p < text.size() && is_digit(text[p])) ++p;
    std::string_view integer = text.substr(integer_start, p - integer_start);
    std::string_view fraction;
    if (p < text.size() && text[p] == '.') {
        const size_t fraction_start = ++p;
        while (p < text.size() && is_digit(text[p])) ++p;
        fraction = text.substr(fraction_start, p - fraction_start);
    }
    if (p != text.size() || integer.size() + fraction.size() == 0) return false;
    while (!integer.empty() && integer.front() == '0') integer.remove_prefix(1);
    while (!fraction.empty() && fraction.back() == '0') fraction.remove_suffix(1);
    value.integer_digits = std::string(integer);
    value.fraction_digits = std::string(fraction);
    // "-0.00" loses all its digits and becomes plain zero. Otherwise compare_decimals, which looks
    // at the signs first, would put it below 0.
    value.negative = negative && !(integer.empty() && fraction.empty());
    return true;
}

int compare_decimals(const decimal& a, const decimal& b) {
    if (a.negative != b.negative) return a.negative ? -1 : 1;
    const int m = compare_magnitudes(a, b);
    // Among negatives the larger magnitude is the smaller number: 3 is above 2, so -3 is below -2.
    return a.negative ? -m : m;
}

// Writes the normal form, not the text that was read: "+007.50" comes back as "7.5" and ".5" as
// "0.5".
std::string decimal_text(const decimal& d) {
    std::string t = d.negative ? "-" : "";
    t += d.integer_digits.empty() ? "0" : d.integer_digits;
    if (!d.fraction_digits.empty()) t += "." + d.fraction_digits;
    return t;
}

int64_t floor_clamped(const decimal& d) {
    uint64_t m = integer_magnitude(d);
    // A saturated magnitude becomes 2^63 + 1 here, which does not wrap and is still clamped.
    if (d.negative && !d.fraction_digits.empty()) ++m;  // -2.5 goes down to -3
    return signed_clamped(d.negative, m);
}

// For a negative number, dropping the fraction already rounds up: -2.5 has the integer magnitude 2
// and gives -2.
int64_t ceil_clamped(const decimal& d) {
    uint64_t m = integer_magnitude(d);
    if (!d.negative && !d.fraction_digits.empty()) ++m;  // 2.5 goes up to 3
    return signed_clamped(d.negative, m);
}

// Stricter than parse_decimal: the first character must be a digit, so "+5" and ".5" fail. "0.00"
// fails because no digits are left of it.
bool is_positive_decimal_text(std::string_view text) {
    decimal d;
    return !text.empty() && is_digit(text.front()) && parse_decimal(text, d) && !d.negative &&
           (!d.integer_digits.empty() || !d.fraction_digits.empty());
}

}  // namespace organiser
