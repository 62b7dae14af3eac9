#include "format_real.h"

#include <cassert>

#include "ext80_layout.h"
#include "fp_env.h"
#include "powers_of_ten.h"

namespace solver {

namespace {

// The digit string D with the decimal exponent E, the weight 10^E of its first digit.
// A digit read beyond its end reads as 0, and the reading position stays at the end.
struct digit_string {
    char digits[REAL_DIGITS];
    int length;
    int read;
    int16_t exponent;

    char next() { return read < length ? digits[read++] : '0'; }
};

struct text_builder {
    real_text text{{}, 0};
    void put(char c) {
        assert(text.length < REAL_TEXT_MAX);
        text.bytes[text.length++] = c;
    }
    void put(const char* s) {
        while (*s) put(*s++);
    }
};

// The texts that need no digits. An exponent field of all ones is INF (with the
// sign) when the upper 16 bits of the significand are 8000h and NAN otherwise: the
// text looks at no more of the significand than that. An unnormal is no value of the
// working format: the unit refuses it as an operand, and every operation on it gives
// the default NaN, so its text is that of a NaN. False for every other encoding.
bool special_text(ext80_bits bits, text_builder& out) {
    if (exponent_field_of(bits) == EXT_EXPONENT_ALL_ONES) {
        const bool infinity = (bits.significand >> 48) == (EXT_INTEGER_BIT >> 48);
        if (infinity && sign_bit_of(bits)) out.put('-');
        out.put(infinity ? "INF" : "NAN");
        return true;
    }
    if (classify(bits) == ext80_class::unsupported) {
        out.put("NAN");
        return true;
    }
    return false;
}

// N, an integral working value in [0, 10^18), as exactly 18 digits.
void write_eighteen_digits(ext80 n, digit_string& d) {
    const ext80_bits bits = ext_to_bits(n);
    const int exponent = exponent_field_of(bits) - EXT_EXPONENT_BIAS;
    assert(exponent < 60);  // N < 10^18 < 2^60
    uint64_t v = exponent < 0 ? 0 : bits.significand >> (63 - exponent);
    for (int k = REAL_DIGITS - 1; k >= 0; --k, v /= 10) d.digits[k] = char('0' + v % 10);
    d.length = REAL_DIGITS;
}

// The 18 digits of a magnitude a whose exponent field is not zero, each step one
// rounded operation. With 2^e <= a < 2^(e+1), E = floor(e * 19728 / 65536). Since
// 19728 / 65536 lies 4.6e-6 below log10 2 and |e| <= 16383, E is floor(e * log10 2),
// or one below it for a positive e, or one above it for a negative e; log10 a - E
// lies in [-0.076, 1.377). So the scaled value s = a * 10^(17 - E) lands in
// [10^16.92, 10^18.38), within [10^16, 10^19): one division by 10 brings every s
// from 10^18 on under 10^18, and an s below 10^17 gives digits that begin with a zero.
digit_string decimal_digits(ext80 magnitude, uint16_t exponent_field) {
    digit_string d{{}, 0, 0, 0};
    const int32_t e = int32_t{exponent_field} - EXT_EXPONENT_BIAS;
    d.exponent = static_cast<int16_t>((e * LOG10_2_Q16) >> 16);
    ext80 s = ext_round_to_integer(scale_by_power_of_ten(magnitude, 17 - d.exponent));
    const ext80 ten_to_18 = ext_mul(ext_from_int32(1000000000), ext_from_int32(1000000000));  // exact
    if (!ext_less(s, ten_to_18)) {
        s = ext_div(s, ext_from_int32(10));
        ++d.exponent;
    }
    write_eighteen_digits(ext_round_to_integer(s), d);
    return d;
}

// Keeps the first k digits and rounds half away from zero on digit k alone.
void round_at(digit_string& d, int k) {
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
    ++d.exponent;
}

// Rounds D to the digits that the text shows: the -c significant digits of the
// exponent layout (c < 0), or those down to the c-th fraction digit (c >= 0).
void round_to_shown_digits(digit_string& d, int c) {
    const int k = c < 0 ? -c : c + d.exponent + 1;
    if (c >= 0 && k < 0) d.length = 0;
    else if (k < d.length) round_at(d, k);
}

void fixed_layout(bool negative, digit_string& d, int fraction_digits, text_builder& out) {
    if (negative) out.put('-');
    if (d.exponent < 0) out.put('0');
    else for (int n = 0; n <= d.exponent; ++n) out.put(d.next());
    if (fraction_digits == 0) return;
    out.put('.');
    int shown = 0;
    if (d.exponent < 0)
        for (; shown < -d.exponent - 1 && shown < fraction_digits; ++shown) out.put('0');
    for (; shown < fraction_digits; ++shown) out.put(d.next());
}

void exponent_layout(bool negative, digit_string& d, int significant_digits, text_builder& out) {
    out.put(negative ? '-' : ' ');
    out.put(d.next());
    if (significant_digits > 1) {
        out.put('.');
        for (int n = 1; n < significant_digits; ++n) out.put(d.next());
    }
    out.put('E');
    out.put(d.exponent >= 0 ? '+' : '-');
    const int magnitude = d.exponent < 0 ? -d.exponent : d.exponent;
    for (int divisor = 1000; divisor > 0; divisor /= 10) out.put(char('0' + magnitude / divisor % 10));
}

}  // namespace

real_text format_real(ext80 value, int16_t c) {
    if (c > REAL_DIGITS) c = REAL_DIGITS;
    if (c < -REAL_DIGITS) c = -REAL_DIGITS;

    const ext80_bits bits = ext_to_bits(value);
    text_builder out;
    if (special_text(bits, out)) return out.text;

    // An exponent field of zero reads as a zero of either sign: D stays empty, E = 0.
    digit_string d{{}, 0, 0, 0};
    if (exponent_field_of(bits) != 0)
        d = masked_conversion([&] { return decimal_digits(ext_abs(value), exponent_field_of(bits)); });

    if (c >= 0 && d.exponent >= FIXED_EXPONENT_LIMIT) c = -REAL_DIGITS;
    round_to_shown_digits(d, c);
    if (c >= 0) fixed_layout(sign_bit_of(bits), d, c, out);
    else exponent_layout(sign_bit_of(bits), d, -c, out);
    return out.text;
}

}  // namespace solver
