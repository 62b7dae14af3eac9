#pragma once
// The bit layout of the working format, field by field: a sign bit, a 15-bit biased
// exponent and a 64-bit significand whose bit 63 is the explicit integer bit. Every
// name for a field, and the one classification of an encoding, lives here; the
// encoding is held as two integers, never as the bytes of host memory, so nothing
// here depends on the host's byte order.

#include <cstdint>

namespace solver {

struct ext80_bits {
    uint16_t sign_exponent;  // sign in bit 15, biased exponent in bits 0..14
    uint64_t significand;    // integer bit in bit 63
    // Written out, not defaulted, so that the sources stay C++17 (code_locations.h).
    friend bool operator==(const ext80_bits& a, const ext80_bits& b) {
        return a.sign_exponent == b.sign_exponent && a.significand == b.significand;
    }
    friend bool operator!=(const ext80_bits& a, const ext80_bits& b) { return !(a == b); }
};

inline constexpr uint16_t EXT_SIGN_BIT = 0x8000;
inline constexpr uint16_t EXT_EXPONENT_ALL_ONES = 0x7FFF;  // infinities and NaNs; also the field's mask
inline constexpr int32_t EXT_EXPONENT_BIAS = 16383;
inline constexpr uint64_t EXT_INTEGER_BIT = uint64_t{1} << 63;
inline constexpr uint64_t EXT_QUIET_BIT = uint64_t{1} << 62;  // of a NaN

// The NaN that an invalid operation delivers: sign set, exponent all ones,
// significand C000000000000000h.
inline constexpr ext80_bits EXT_DEFAULT_NAN{0xFFFF, EXT_INTEGER_BIT | EXT_QUIET_BIT};

constexpr bool sign_bit_of(ext80_bits b) { return (b.sign_exponent & EXT_SIGN_BIT) != 0; }
constexpr uint16_t exponent_field_of(ext80_bits b) { return b.sign_exponent & EXT_EXPONENT_ALL_ONES; }

// What an encoding stands for, as the x87 unit reads it as an operand. Every one of
// the 2^80 encodings is exactly one of these:
//   zero           exponent field 0, significand 0
//   finite         a normal value (integer bit set), a subnormal or a pseudo-denormal
//                  (exponent field 0, significand non-zero, integer bit either way)
//   infinity       exponent field all ones, significand 8000000000000000h
//   quiet_nan      exponent field all ones, integer bit set, quiet bit set
//   signaling_nan  exponent field all ones, integer bit set, quiet bit clear, fraction non-zero
//   unsupported    no value of the format, which the unit refuses: an unnormal (exponent
//                  field neither 0 nor all ones, integer bit clear), a pseudo-infinity or
//                  a pseudo-NaN (exponent field all ones, integer bit clear)
enum class ext80_class { zero, finite, infinity, quiet_nan, signaling_nan, unsupported };

constexpr ext80_class classify(ext80_bits b) {
    const uint16_t e = exponent_field_of(b);
    const bool integer_bit = (b.significand & EXT_INTEGER_BIT) != 0;
    if (e == EXT_EXPONENT_ALL_ONES) {
        if (!integer_bit) return ext80_class::unsupported;
        if ((b.significand << 1) == 0) return ext80_class::infinity;
        return b.significand & EXT_QUIET_BIT ? ext80_class::quiet_nan : ext80_class::signaling_nan;
    }
    if (e == 0) return b.significand == 0 ? ext80_class::zero : ext80_class::finite;
    return integer_bit ? ext80_class::finite : ext80_class::unsupported;
}

constexpr bool is_nan(ext80_class c) { return c == ext80_class::quiet_nan || c == ext80_class::signaling_nan; }

}  // namespace solver
