#include "format_real.h"

#include <cassert>

#include "powers_of_ten.h"

namespace solver {

namespace {

constexpr uint16_t EXPONENT_BIAS = 16383;
constexpr uint16_t EXPONENT_ALL_ONES = 0x7FFF;

// The digit string D with the weight 10^E of its first digit; a digit read beyond
// its end reads as 0, and the reading position stays at the end.
struct digit_string {
    char digits[REAL_DIGITS];
    int length;
    int read;

    char next() { return read < length ? digits[read++] : '0'; }
};

struct text_builder {
    real_text text{{}, 0};
    void put(char c) {
        assert(text.length < REAL_TEXT_MAX);
        text.bytes[text.length++] = c;
    }
};

// N, an integral working value in [0, 10^18), as exactly 18 digits.
void write_eighteen_digits(ext80 n, digit_string& d) {
    const ext80_bits bits = ext_to_bits(n);
    const int exponent = (bits.sign_exponent & EXPONENT_ALL_ONES) - EXPONENT_BIAS;
    assert(exponent < 60);  // N < 10^18 < 2^60
    uint64_t v = exponent < 0 ? 0 : bits.significand >> (63 - exponent);
    for (int k = REAL_DIGITS - 1; k >= 0; --k, v /= 10) d.digits[k] = char('0' + v % 10);
    d.length = REAL_DIGITS;
}

// Keeps the first k digits and rounds half away from zero on digit k alone.
void round_at(digit_string& d, int k, int16_t& exponent) {
    const bool round_up = d.digits[k] >= '5';
    d.length = k;
    if (!round_up) return;
    while (d.length > 0) {
        char& last = d.digits[d.length - 1];
        if (last < '9') {
            ++last;
            return;
        }
        --d.length;
    }
    d.digits[0] = '1';
    d.length = 1;
    ++exponent;
}

}  // namespace

real_text format_real(ext80 value, int16_t c) {
    if (c > REAL_DIGITS) c = REAL_DIGITS;
    if (c < -REAL_DIGITS) c = -REAL_DIGITS;

    const ext80_bits bits = ext_to_bits(value);
    const bool negative = bits.sign_exponent & 0x8000;
    const uint16_t exponent_field = bits.sign_exponent & EXPONENT_ALL_ONES;
    text_builder out;

    if (exponent_field == EXPONENT_ALL_ONES) {
        const bool infinity = (bits.significand >> 48) == 0x8000;
        if (infinity && negative) out.put('-');
        for (const char* s = infinity ? "INF" : "NAN"; *s; ++s) out.put(*s);
        return out.text;
    }

    // An unnormal (exponent field neither zero nor all ones, integer bit clear) is no
    // value of the working format: the unit refuses it as an operand, and every
    // operation on it gives the default NaN, so its text is that of a NaN.
    if (exponent_field != 0 && !(bits.significand >> 63)) {
        for (const char* s = "NAN"; *s; ++s) out.put(*s);
        return out.text;
    }

    digit_string d{{}, 0, 0};
    int16_t e10 = 0;
    if (exponent_field != 0) {
        // 2^e <= |value| < 2^(e+1); E = floor(e * log10 2) from below, so the scaled
        // value s lands in [10^17, 2 * 10^18) and one division by 10 brings it under 10^18.
        const int32_t e = int32_t{exponent_field} - EXPONENT_BIAS;
        e10 = static_cast<int16_t>((e * LOG10_2_Q16) >> 16);
        ext80 s = ext_round_to_integer(scale_by_power_of_ten(ext_abs(value), 17 - e10));
        const ext80 ten_to_18 = ext_mul(ext_from_int32(1000000000), ext_from_int32(1000000000));  // exact
        if (!ext_less(s, ten_to_18)) {
            s = ext_div(s, ext_from_int32(10));
            ++e10;
        }
        write_eighteen_digits(ext_round_to_integer(s), d);
    }
    ext_clear_flags();

    if (c >= 0 && e10 >= FIXED_EXPONENT_LIMIT) c = -REAL_DIGITS;
    const int k = c < 0 ? -c : c + e10 + 1;  // digits of D that the text shows
    if (c >= 0 && k < 0) d.length = 0;
    else if (k < d.length) round_at(d, k, e10);

    if (c >= 0) {
        if (negative) out.put('-');
        if (e10 < 0) out.put('0');
        else for (int n = 0; n <= e10; ++n) out.put(d.next());
        if (c == 0) return out.text;
        out.put('.');
        int shown = 0;
        if (e10 < 0)
            for (; shown < -e10 - 1 && shown < c; ++shown) out.put('0');
        for (; shown < c; ++shown) out.put(d.next());
        return out.text;
    }

    out.put(negative ? '-' : ' ');
    out.put(d.next());
    if (c < -1) {
        out.put('.');
        for (int n = 0; n < -c - 1; ++n) out.put(d.next());
    }
    out.put('E');
    out.put(e10 >= 0 ? '+' : '-');
    const int magnitude = e10 < 0 ? -e10 : e10;
    for (int divisor = 1000; divisor > 0; divisor /= 10) out.put(char('0' + magnitude / divisor % 10));
    return out.text;
}

}  // namespace solver
