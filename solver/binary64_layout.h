#pragma once
// The bit layout of the double (IEEE 754 binary64), the format of the solver's stored
// values, field by field, beside ext80_layout.h's for the working format: a sign bit,
// an 11-bit biased exponent and a 52-bit fraction with an implicit integer bit. The
// encoding is held as one 64-bit integer, so nothing here depends on the host's byte
// order.

#include <cstdint>
#include <cstring>

namespace solver {

inline constexpr int BINARY64_FRACTION_BITS = 52;
inline constexpr uint64_t BINARY64_FRACTION_MASK = (uint64_t{1} << BINARY64_FRACTION_BITS) - 1;
inline constexpr uint64_t BINARY64_INTEGER_BIT = uint64_t{1} << BINARY64_FRACTION_BITS;  // implicit in a normal value
inline constexpr uint64_t BINARY64_EXPONENT_ALL_ONES = 0x7FF;  // infinities and NaNs; also the field's mask
inline constexpr int32_t BINARY64_EXPONENT_BIAS = 1023;
inline constexpr uint64_t BINARY64_QUIET_BIT = uint64_t{1} << (BINARY64_FRACTION_BITS - 1);  // of a NaN

constexpr bool binary64_sign_of(uint64_t bits) { return bits >> 63; }
constexpr uint64_t binary64_exponent_field_of(uint64_t bits) {
    return (bits >> BINARY64_FRACTION_BITS) & BINARY64_EXPONENT_ALL_ONES;
}
constexpr uint64_t binary64_fraction_of(uint64_t bits) { return bits & BINARY64_FRACTION_MASK; }

constexpr uint64_t binary64_bits(bool negative, uint64_t exponent_field, uint64_t fraction) {
    return uint64_t{negative} << 63 | exponent_field << BINARY64_FRACTION_BITS | fraction;
}

// A double's encoding and back, by memcpy rather than C++20's std::bit_cast: the
// packages ship the solver as one file that judges compile at their compilers'
// default standard, gnu++17.
inline uint64_t binary64_encoding_of(double d) {
    uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return bits;
}
inline double binary64_value_of(uint64_t bits) {
    double d;
    std::memcpy(&d, &bits, sizeof d);
    return d;
}

// Exponent field all ones, quiet bit clear, fraction non-zero.
constexpr bool binary64_is_signaling_nan(uint64_t bits) {
    return binary64_exponent_field_of(bits) == BINARY64_EXPONENT_ALL_ONES && binary64_fraction_of(bits) != 0 &&
           (bits & BINARY64_QUIET_BIT) == 0;
}

}  // namespace solver
