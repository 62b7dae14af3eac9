// The working format in software. Every finite operand is unpacked to a normalized
// 64-bit significand and an unbounded exponent, the exact result is formed in 128-bit
// integers (with a sticky bit for anything below), and round_and_pack rounds it once
// to nearest, ties to even, on the grid of the 80-bit format, subnormal range included.

#include <cstdint>
#include <utility>

#include "binary64_layout.h"
#include "bit_scan.h"
#include "ext80.h"
#include "ext80_layout.h"

// An x87 build compiles this file to nothing, so that every .cpp of the solver can be
// compiled together whichever implementation ext80.h chooses.
#if SOLVER_SOFT_FLOAT

namespace solver {

namespace {

using u128 = unsigned __int128;

unsigned sticky_flags = 0;

constexpr ext80 DEFAULT_NAN{EXT_DEFAULT_NAN.significand, EXT_DEFAULT_NAN.sign_exponent};

// The bits by which the working format's 64-bit significand, integer bit at bit 63,
// reaches below a double's 53: 11.
constexpr int FRACTION_GAP = 63 - BINARY64_FRACTION_BITS;

ext80_class kind_of(ext80 v) { return classify(ext_to_bits(v)); }
uint16_t exponent_field(ext80 v) { return exponent_field_of(ext_to_bits(v)); }
bool sign_of(ext80 v) { return sign_bit_of(ext_to_bits(v)); }

// A finite non-zero value: significand * 2^(exponent - 63), bit 63 of significand set.
// unpack takes only finite non-zero values.
struct unpacked {
    bool negative;
    int32_t exponent;
    uint64_t significand;
};

unpacked unpack(ext80 v) {
    const int32_t e = exponent_field(v) == 0 ? 1 - EXT_EXPONENT_BIAS : int32_t{exponent_field(v)} - EXT_EXPONENT_BIAS;
    const int shift = leading_zeros64(v.significand);
    return {sign_of(v), e - shift, v.significand << shift};
}

ext80 make(bool negative, uint16_t field, uint64_t significand) {
    return {significand, static_cast<uint16_t>((negative ? EXT_SIGN_BIT : 0) | field)};
}
ext80 zero_of(bool negative) { return make(negative, 0, 0); }
ext80 infinity_of(bool negative) { return make(negative, EXT_EXPONENT_ALL_ONES, EXT_INTEGER_BIT); }
ext80 quieted(ext80 v) { return {v.significand | EXT_QUIET_BIT, v.sign_exponent}; }

ext80 invalid() {
    sticky_flags |= EXT_INVALID;
    return DEFAULT_NAN;
}

// Shifts right by `n`, folding every bit shifted out into bit 0.
u128 shift_right_jamming(u128 m, int n) {
    if (n <= 0) return m;
    if (n >= 128) return m != 0;
    return (m >> n) | ((m << (128 - n)) != 0);
}

// The value m * 2^e (m > 0; a set bit 0 may stand for anything smaller), rounded once.
int leading_zeros(u128 m) {
    const uint64_t high = uint64_t(m >> 64);
    return high ? leading_zeros64(high) : 64 + leading_zeros64(uint64_t(m));
}

ext80 round_and_pack(bool negative, int32_t e, u128 m) {
    const int lead = 127 - leading_zeros(m);
    // Normalize so that the leading bit is bit 127: value = (m / 2^127) * 2^(e + lead).
    m <<= 127 - lead;
    int32_t biased = e + lead + EXT_EXPONENT_BIAS;
    if (biased >= EXT_EXPONENT_ALL_ONES) {
        sticky_flags |= EXT_OVERFLOW;
        return infinity_of(negative);
    }
    if (biased < 1) {  // subnormal: the grid of exponent field 1
        m = shift_right_jamming(m, 1 - biased);
        biased = 0;
    }
    uint64_t significand = uint64_t(m >> 64);
    const uint64_t rest = uint64_t(m);
    const uint64_t half = uint64_t{1} << 63;
    if (rest > half || (rest == half && (significand & 1))) {
        if (++significand == 0) {  // carried out of the significand
            significand = EXT_INTEGER_BIT;
            if (++biased >= EXT_EXPONENT_ALL_ONES) {
                sticky_flags |= EXT_OVERFLOW;
                return infinity_of(negative);
            }
        } else if (biased == 0 && (significand & EXT_INTEGER_BIT)) {
            biased = 1;  // a subnormal rounded up to the smallest normal
        }
    }
    if (biased == 0 && significand == 0) return zero_of(negative);
    return make(negative, static_cast<uint16_t>(biased), significand);
}

// The NaN rules of the unit for two operands; true when they decide the result.
bool nan_operands(ext80 a, ext80 b, ext80_class ka, ext80_class kb, ext80& result) {
    if (ka == ext80_class::unsupported || kb == ext80_class::unsupported) {
        result = invalid();
        return true;
    }
    if (!is_nan(ka) && !is_nan(kb)) return false;
    if (ka == ext80_class::signaling_nan || kb == ext80_class::signaling_nan) sticky_flags |= EXT_INVALID;
    if (is_nan(ka) && is_nan(kb)) {
        if (ka != kb) {
            result = ka == ext80_class::quiet_nan ? a : b;  // a quiet NaN wins over a signaling one
        } else if (a.significand != b.significand) {
            result = a.significand > b.significand ? a : b;
        } else {
            result = sign_of(a) ? b : a;  // equal significands: the positive one
        }
    } else {
        result = is_nan(ka) ? a : b;
    }
    result = quieted(result);
    return true;
}

bool nan_operand(ext80 a, ext80_class ka, ext80& result) {
    if (ka == ext80_class::unsupported) {
        result = invalid();
        return true;
    }
    if (!is_nan(ka)) return false;
    if (ka == ext80_class::signaling_nan) sticky_flags |= EXT_INVALID;
    result = quieted(a);
    return true;
}

// A finite non-zero value with the given sign, in its canonical encoding: x + 0 is x
// itself, but a pseudo-denormal comes out as the normal value it stands for.
ext80 canonical(ext80 v, bool negative) {
    const unpacked u = unpack(v);
    return round_and_pack(negative, u.exponent - 63, u.significand);
}

ext80 add_signed(ext80 a, ext80 b, bool negate_b) {
    const ext80_class ka = kind_of(a), kb = kind_of(b);
    ext80 r;
    if (nan_operands(a, b, ka, kb, r)) return r;
    const bool sa = sign_of(a), sb = sign_of(b) != negate_b;
    if (ka == ext80_class::infinity || kb == ext80_class::infinity) {
        if (ka == ext80_class::infinity && kb == ext80_class::infinity && sa != sb) return invalid();
        return infinity_of(ka == ext80_class::infinity ? sa : sb);
    }
    if (ka == ext80_class::zero && kb == ext80_class::zero) return zero_of(sa && sb);  // +0 unless both are -0
    if (kb == ext80_class::zero) return canonical(a, sa);
    if (ka == ext80_class::zero) return canonical(b, sb);

    unpacked x = unpack(a), y = unpack(b);
    x.negative = sa;
    y.negative = sb;
    if (x.exponent < y.exponent || (x.exponent == y.exponent && x.significand < y.significand)) std::swap(x, y);
    // |x| >= |y|. Both with 62 bits of room below, one above for the carry.
    const u128 mx = u128{x.significand} << 62;
    const u128 my = shift_right_jamming(u128{y.significand} << 62, x.exponent - y.exponent);
    const int32_t e = x.exponent - 63 - 62;
    if (x.negative == y.negative) return round_and_pack(x.negative, e, mx + my);
    const u128 difference = mx - my;
    if (difference == 0) return zero_of(false);  // x - x is +0 when rounding to nearest
    return round_and_pack(x.negative, e, difference);
}

// The 80-bit value of a finite, non-zero double, given by its bits.
ext80 exact_from_double_bits(uint64_t bits) {
    const auto field = int32_t(binary64_exponent_field_of(bits));
    const uint64_t fraction = binary64_fraction_of(bits);
    const uint64_t m = field ? fraction | BINARY64_INTEGER_BIT : fraction;
    const int32_t e = (field ? field : 1) - BINARY64_EXPONENT_BIAS - BINARY64_FRACTION_BITS;
    return round_and_pack(binary64_sign_of(bits), e, u128{m});  // exact: 53 bits fit 64
}

double make_double(bool negative, uint64_t field, uint64_t fraction) {
    return binary64_value_of(binary64_bits(negative, field, fraction));
}

double double_overflow(bool negative) {
    sticky_flags |= EXT_OVERFLOW;
    return make_double(negative, BINARY64_EXPONENT_ALL_ONES, 0);
}

// An integer square root of a 128-bit number, and what is left over.
uint64_t integer_sqrt(u128 m, u128& remainder) {
    u128 root = 0, rest = m;
    u128 bit = u128{1} << 126;
    while (bit > rest) bit >>= 2;
    while (bit != 0) {
        if (rest >= root + bit) {
            rest -= root + bit;
            root = (root >> 1) + bit;
        } else {
            root >>= 1;
        }
        bit >>= 2;
    }
    remainder = rest;
    return uint64_t(root);
}

// v rounded to an integer, to nearest with ties to even or toward zero, keeping its
// sign; v finite and non-zero.
ext80 integral_part(ext80 v, bool to_nearest) {
    const unpacked u = unpack(v);
    if (u.exponent >= 63) return v;
    if (u.exponent < -1) {  // |v| < 1/2
        return zero_of(u.negative);
    }
    // value = significand * 2^(exponent - 63): drop the 63 - exponent fraction bits.
    const int drop = 63 - u.exponent;
    uint64_t whole = drop >= 64 ? 0 : u.significand >> drop;
    const uint64_t fraction = u.significand << (64 - drop);  // drop is 1..64
    if (to_nearest) {
        const uint64_t half = uint64_t{1} << 63;
        if (fraction > half || (fraction == half && (whole & 1))) ++whole;
    }
    if (whole == 0) return zero_of(u.negative);
    return round_and_pack(u.negative, 0, u128{whole});
}

}  // namespace

unsigned ext_flags() { return sticky_flags; }
void ext_clear_flags() { sticky_flags = 0; }
void ext_raise(unsigned flags) { sticky_flags |= flags; }
void ext_init() { ext_clear_flags(); }
ext_settings ext_save_settings() { return {sticky_flags}; }
void ext_restore_settings(ext_settings s) { sticky_flags = s.flags; }

ext80 ext_from_int32(int32_t i) {
    if (i == 0) return zero_of(false);
    const uint64_t magnitude = i < 0 ? 0 - uint64_t(int64_t(i)) : uint64_t(i);
    return round_and_pack(i < 0, 0, u128{magnitude});
}

ext80 ext_from_double(double d) {
    const uint64_t bits = binary64_encoding_of(d);
    const bool negative = binary64_sign_of(bits);
    const uint64_t field = binary64_exponent_field_of(bits), fraction = binary64_fraction_of(bits);
    if (field == BINARY64_EXPONENT_ALL_ONES) {
        if (fraction == 0) return infinity_of(negative);
        const ext80 nan = make(negative, EXT_EXPONENT_ALL_ONES, EXT_INTEGER_BIT | (fraction << FRACTION_GAP));
        if (binary64_is_signaling_nan(bits)) sticky_flags |= EXT_INVALID;  // a signaling NaN is loaded quieted
        return quieted(nan);
    }
    if (field == 0 && fraction == 0) return zero_of(negative);
    return exact_from_double_bits(bits);
}

double ext_to_double(ext80 v) {
    const ext80_class k = kind_of(v);
    const bool negative = sign_of(v);
    switch (k) {
        case ext80_class::zero: return make_double(negative, 0, 0);
        case ext80_class::infinity: return make_double(negative, BINARY64_EXPONENT_ALL_ONES, 0);
        case ext80_class::unsupported:
            sticky_flags |= EXT_INVALID;
            return make_double(true, BINARY64_EXPONENT_ALL_ONES, BINARY64_QUIET_BIT);
        case ext80_class::signaling_nan: sticky_flags |= EXT_INVALID; [[fallthrough]];
        case ext80_class::quiet_nan:
            return make_double(negative, BINARY64_EXPONENT_ALL_ONES,
                               ((v.significand >> FRACTION_GAP) & BINARY64_FRACTION_MASK) | BINARY64_QUIET_BIT);
        case ext80_class::finite: break;
    }
    // Round the 64-bit significand to 53 bits on the grid of the double's exponent:
    // value = significand * 2^(exponent - 63); normal doubles have exponents -1022..1023.
    const unpacked u = unpack(v);
    int32_t biased = u.exponent + BINARY64_EXPONENT_BIAS;
    int drop = FRACTION_GAP;
    if (biased < 1) {
        drop += 1 - biased;
        biased = 0;
    }
    if (biased >= int32_t{BINARY64_EXPONENT_ALL_ONES}) return double_overflow(negative);
    // Below the smallest subnormal's half nothing is kept; at exactly half the tie goes
    // to the even zero.
    uint64_t kept = 0;
    bool round_up = false;
    if (drop == 64) {
        round_up = u.significand > EXT_INTEGER_BIT;
    } else if (drop < 64) {
        kept = u.significand >> drop;
        const uint64_t rest = u.significand << (64 - drop);
        round_up = rest > EXT_INTEGER_BIT || (rest == EXT_INTEGER_BIT && (kept & 1));
    }
    if (round_up) ++kept;
    // kept holds the 53-bit significand with its integer bit (bit 52), or a subnormal.
    if (kept >> (BINARY64_FRACTION_BITS + 1)) {  // carried into a new binade
        kept >>= 1;
        ++biased;
    }
    if (biased == 0 && (kept & BINARY64_INTEGER_BIT)) biased = 1;  // a subnormal rounded up to the smallest normal
    if (biased >= int32_t{BINARY64_EXPONENT_ALL_ONES}) return double_overflow(negative);
    return make_double(negative, uint64_t(biased), kept & BINARY64_FRACTION_MASK);
}

int32_t ext_to_int32(ext80 v, ext_rounding rounding) {
    const ext80_class k = kind_of(v);
    if (k == ext80_class::zero) return 0;
    if (k != ext80_class::finite) {
        sticky_flags |= EXT_INVALID;
        return INT32_MIN;
    }
    const ext80 whole = integral_part(v, rounding == ext_rounding::to_nearest_even);
    if (kind_of(whole) == ext80_class::zero) return 0;
    const unpacked u = unpack(whole);
    if (u.exponent > 31 || (u.exponent == 31 && !(u.negative && u.significand == EXT_INTEGER_BIT))) {
        sticky_flags |= EXT_INVALID;
        return INT32_MIN;
    }
    const uint64_t magnitude = u.significand >> (63 - u.exponent);
    return u.negative ? int32_t(0 - magnitude) : int32_t(magnitude);
}

ext80 ext_round_to_integer(ext80 v) {
    const ext80_class k = kind_of(v);
    ext80 r;
    if (nan_operand(v, k, r)) return r;
    if (k != ext80_class::finite) return v;
    return integral_part(v, true);
}

ext80 ext_add(ext80 a, ext80 b) { return add_signed(a, b, false); }
ext80 ext_sub(ext80 a, ext80 b) { return add_signed(a, b, true); }

ext80 ext_mul(ext80 a, ext80 b) {
    const ext80_class ka = kind_of(a), kb = kind_of(b);
    ext80 r;
    if (nan_operands(a, b, ka, kb, r)) return r;
    const bool negative = sign_of(a) != sign_of(b);
    if (ka == ext80_class::infinity || kb == ext80_class::infinity) {
        if (ka == ext80_class::zero || kb == ext80_class::zero) return invalid();
        return infinity_of(negative);
    }
    if (ka == ext80_class::zero || kb == ext80_class::zero) return zero_of(negative);
    const unpacked x = unpack(a), y = unpack(b);
    return round_and_pack(negative, (x.exponent - 63) + (y.exponent - 63), u128{x.significand} * y.significand);
}

ext80 ext_div(ext80 a, ext80 b) {
    const ext80_class ka = kind_of(a), kb = kind_of(b);
    ext80 r;
    if (nan_operands(a, b, ka, kb, r)) return r;
    const bool negative = sign_of(a) != sign_of(b);
    if (ka == ext80_class::infinity) return kb == ext80_class::infinity ? invalid() : infinity_of(negative);
    if (kb == ext80_class::infinity) return zero_of(negative);
    if (kb == ext80_class::zero) {
        if (ka == ext80_class::zero) return invalid();
        sticky_flags |= EXT_DIVIDE_BY_ZERO;
        return infinity_of(negative);
    }
    if (ka == ext80_class::zero) return zero_of(negative);
    const unpacked x = unpack(a), y = unpack(b);
    // floor(x.sig * 2^126 / y.sig) in two steps of 64 bits, the rest as a sticky bit.
    const u128 n = u128{x.significand} << 64;
    const u128 q1 = n / y.significand, r1 = n % y.significand;
    const u128 n2 = r1 << 64;
    const u128 q2 = n2 / y.significand, r2 = n2 % y.significand;
    const u128 m = (q1 << 62) | (q2 >> 2) | (((q2 & 3) != 0 || r2 != 0) ? 1 : 0);
    return round_and_pack(negative, x.exponent - y.exponent - 126, m);
}

ext80 ext_sqrt(ext80 a) {
    const ext80_class k = kind_of(a);
    ext80 r;
    if (nan_operand(a, k, r)) return r;
    if (k == ext80_class::zero) return a;  // the square root of -0 is -0
    if (sign_of(a)) return invalid();
    if (k == ext80_class::infinity) return a;
    const unpacked u = unpack(a);
    // value = M * 2^(2h) with M in [2^126, 2^128): its root r in [2^63, 2^64) is the
    // significand, rounded up when M - r^2 > r (the exact root is then at least r + 1/2,
    // and never exactly that).
    const bool odd = (u.exponent & 1) != 0;
    const u128 m = u128{u.significand} << (odd ? 64 : 63);
    const int32_t half_exponent = (u.exponent - (odd ? 127 : 126)) / 2;
    u128 remainder;
    const uint64_t root = integer_sqrt(m, remainder);
    const u128 rounded = u128{root} + (remainder > root ? 1 : 0);
    return round_and_pack(false, half_exponent, rounded);
}

namespace {
// The order of two values that are not NaNs or unsupported: -1, 0 or 1.
int compare(ext80 a, ext80 b) {
    const ext80_class ka = kind_of(a), kb = kind_of(b);
    auto key = [](ext80 v, ext80_class k) -> std::pair<int, u128> {
        // Magnitude as (class, exponent and significand), with zero lowest.
        if (k == ext80_class::zero) return {0, 0};
        if (k == ext80_class::infinity) return {2, 0};
        const unpacked u = unpack(v);
        return {1, (u128(uint32_t(u.exponent + 100000)) << 64) | u.significand};
    };
    const auto x = key(a, ka), y = key(b, kb);
    const bool zero_a = ka == ext80_class::zero, zero_b = kb == ext80_class::zero;
    if (zero_a && zero_b) return 0;
    const bool na = sign_of(a) && !zero_a, nb = sign_of(b) && !zero_b;
    if (na != nb) return na ? -1 : 1;
    const int magnitude = x < y ? -1 : (y < x ? 1 : 0);
    return na ? -magnitude : magnitude;
}
bool unordered(ext80 a, ext80 b) {
    const ext80_class ka = kind_of(a), kb = kind_of(b);
    return is_nan(ka) || is_nan(kb) || ka == ext80_class::unsupported || kb == ext80_class::unsupported;
}
}  // namespace

bool ext_less(ext80 a, ext80 b) { return !unordered(a, b) && compare(a, b) < 0; }
bool ext_less_equal(ext80 a, ext80 b) { return !unordered(a, b) && compare(a, b) <= 0; }
bool ext_equal(ext80 a, ext80 b) { return !unordered(a, b) && compare(a, b) == 0; }

}  // namespace solver

#endif  // SOLVER_SOFT_FLOAT
