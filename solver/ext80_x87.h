#pragma once
// The working format on the x87 floating-point unit, through long double.
//
// The unit runs with every exception masked: the flags are computed here from the
// operands and the result, exactly as the unit raises them for these operations, so
// that trapping stays a matter of explicit, predictable checks by the caller. The
// encoding is copied between long double and ext80_bits through host memory: this
// implementation exists only on x86, whose byte order it assumes.

#ifndef SOLVER_EXT80_INTERFACE
#error "ext80_x87.h is one implementation of ext80.h: include ext80.h"
#endif

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "binary64_layout.h"
#include "ext80_flags.h"
#include "ext80_layout.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "the x87 working format needs long double with a 64-bit significand "
              "(80-bit x87 extended); build with -DSOLVER_SOFT_FLOAT=ON on this machine");

namespace solver {

struct ext80 {
    long double value;
};

inline ext80 ext_from_bits(ext80_bits b) {
    ext80 r{};
    std::memcpy(&r.value, &b.significand, 8);
    std::memcpy(reinterpret_cast<char*>(&r.value) + 8, &b.sign_exponent, 2);
    return r;
}

inline ext80_bits ext_to_bits(ext80 v) {
    ext80_bits b{};
    std::memcpy(&b.significand, &v.value, 8);
    std::memcpy(&b.sign_exponent, reinterpret_cast<const char*>(&v.value) + 8, 2);
    return b;
}

namespace detail {
inline unsigned ext_sticky = 0;

inline bool is_finite(long double v) { return std::isfinite(v); }
inline bool is_inf(long double v) { return std::isinf(v); }

// Operands that make the unit raise invalid operation by themselves: signaling NaNs,
// and encodings that are no values of the format, which it refuses.
inline bool invalid_operand(long double v) {
    const ext80_class c = classify(ext_to_bits({v}));
    return c == ext80_class::signaling_nan || c == ext80_class::unsupported;
}

inline void flag_invalid_operands(long double a, long double b) {
    if (invalid_operand(a) || invalid_operand(b)) ext_sticky |= EXT_INVALID;
}

// An infinite result of finite operands is an overflow.
inline ext80 overflow_checked(long double r, long double a, long double b) {
    if (is_inf(r) && is_finite(a) && is_finite(b)) ext_sticky |= EXT_OVERFLOW;
    return {r};
}
}  // namespace detail

inline unsigned ext_flags() { return detail::ext_sticky; }
inline void ext_clear_flags() { detail::ext_sticky = 0; }
inline void ext_raise(unsigned flags) { detail::ext_sticky |= flags; }

// Extended precision (PC = 11b), round to nearest (RC = 00b), all exceptions masked.
inline void ext_init() {
    const uint16_t control = 0x037F;
    asm volatile("fldcw %0" : : "m"(control));
    ext_clear_flags();
}

// The control word and the sticky flags, so that a caller that puts the working
// settings in force for a while (an in-process run of a test) can give back its own.
struct ext_settings {
    uint16_t control;
    unsigned flags;
};

inline ext_settings ext_save_settings() {
    ext_settings s{0, detail::ext_sticky};
    asm volatile("fnstcw %0" : "=m"(s.control));
    return s;
}

inline void ext_restore_settings(ext_settings s) {
    asm volatile("fldcw %0" : : "m"(s.control));
    detail::ext_sticky = s.flags;
}

inline ext80 ext_from_double(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, 8);
    if (binary64_is_signaling_nan(bits)) detail::ext_sticky |= EXT_INVALID;  // a signaling NaN is loaded quieted
    return {d};
}
inline ext80 ext_from_int32(int32_t i) { return {static_cast<long double>(i)}; }

inline double ext_to_double(ext80 v) {
    detail::flag_invalid_operands(v.value, 0);
    const double d = static_cast<double>(v.value);
    if (std::isinf(d) && detail::is_finite(v.value)) detail::ext_sticky |= EXT_OVERFLOW;
    return d;
}

inline int32_t ext_to_int32(ext80 v, ext_rounding rounding) {
    if (detail::invalid_operand(v.value)) {
        detail::ext_sticky |= EXT_INVALID;
        return std::numeric_limits<int32_t>::min();
    }
    const long double r = rounding == ext_rounding::toward_zero ? std::trunc(v.value)
                                                                : std::rint(v.value);
    if (!(r >= -2147483648.0L && r <= 2147483647.0L)) {  // NaN fails both tests
        detail::ext_sticky |= EXT_INVALID;
        return std::numeric_limits<int32_t>::min();
    }
    return static_cast<int32_t>(r);
}

inline ext80 ext_round_to_integer(ext80 v) {
    detail::flag_invalid_operands(v.value, 0);
    return {std::rint(v.value)};
}

inline ext80 ext_add(ext80 a, ext80 b) {
    const long double r = a.value + b.value;
    detail::flag_invalid_operands(a.value, b.value);
    if (detail::is_inf(a.value) && detail::is_inf(b.value) && std::signbit(a.value) != std::signbit(b.value))
        detail::ext_sticky |= EXT_INVALID;
    return detail::overflow_checked(r, a.value, b.value);
}

inline ext80 ext_sub(ext80 a, ext80 b) {
    const long double r = a.value - b.value;
    detail::flag_invalid_operands(a.value, b.value);
    if (detail::is_inf(a.value) && detail::is_inf(b.value) && std::signbit(a.value) == std::signbit(b.value))
        detail::ext_sticky |= EXT_INVALID;
    return detail::overflow_checked(r, a.value, b.value);
}

inline ext80 ext_mul(ext80 a, ext80 b) {
    const long double r = a.value * b.value;
    detail::flag_invalid_operands(a.value, b.value);
    if ((a.value == 0 && detail::is_inf(b.value)) || (b.value == 0 && detail::is_inf(a.value)))
        detail::ext_sticky |= EXT_INVALID;
    return detail::overflow_checked(r, a.value, b.value);
}

inline ext80 ext_div(ext80 a, ext80 b) {
    const long double r = a.value / b.value;
    detail::flag_invalid_operands(a.value, b.value);
    if (b.value == 0) {
        if (a.value == 0) detail::ext_sticky |= EXT_INVALID;
        else if (detail::is_finite(a.value)) detail::ext_sticky |= EXT_DIVIDE_BY_ZERO;
        return {r};
    }
    if (detail::is_inf(a.value) && detail::is_inf(b.value)) detail::ext_sticky |= EXT_INVALID;
    return detail::overflow_checked(r, a.value, b.value);
}

// The unit's own FSQRT, never the C library's sqrtl: what std::sqrt becomes depends on
// the optimisation level (FSQRT with a library call for the error number, or the call
// alone), and a library's sqrtl may return a signalling NaN or an unsupported encoding
// as it is (MinGW-w64's does), where the unit quiets the one and gives the indefinite
// NaN for the other.
inline ext80 ext_sqrt(ext80 a) {
    detail::flag_invalid_operands(a.value, 0);
    if (a.value < 0) detail::ext_sticky |= EXT_INVALID;
    long double r = a.value;
    asm("fsqrt" : "+t"(r));
    return {r};
}

inline ext80 ext_neg(ext80 a) { return {-a.value}; }
inline ext80 ext_abs(ext80 a) { return {std::fabs(a.value)}; }

inline bool ext_less(ext80 a, ext80 b) { return a.value < b.value; }
inline bool ext_less_equal(ext80 a, ext80 b) { return a.value <= b.value; }
inline bool ext_equal(ext80 a, ext80 b) { return a.value == b.value; }

}  // namespace solver
