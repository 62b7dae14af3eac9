#pragma once
// The working format of the solver: the 80-bit extended format (sign bit, 15-bit
// exponent with bias 16383, 64-bit significand with an explicit integer bit).
//
// Every arithmetic operation delivers its exact result rounded once to a 64-bit
// significand, to nearest with ties to even. Exception conditions never trap here:
// like the status word of a floating-point unit, they accumulate in sticky flags,
// and fp_env.h decides when a raised flag becomes a run-time error.
//
// This header is the whole interface that callers see. One implementation provides
// it, with exactly these names and meanings:
//
//   struct ext80;                                  the working value (plain data)
//   ext80    ext_from_double(double)               exact
//   ext80    ext_from_int32(int32_t)               exact
//   ext80    ext_from_bits(ext80_bits)             any bit pattern
//   ext80_bits ext_to_bits(ext80)
//   double   ext_to_double(ext80)                  rounds; overflow -> infinity, EXT_OVERFLOW
//   int32_t  ext_to_int32(ext80, ext_rounding)     out of range or NaN -> INT32_MIN, EXT_INVALID
//   ext80    ext_round_to_integer(ext80)           to nearest, ties to even; keeps the sign
//   ext80    ext_add, ext_sub, ext_mul, ext_div    (ext80, ext80)
//   ext80    ext_sqrt(ext80)                       sqrt(-0) = -0; other negatives -> EXT_INVALID
//   ext80    ext_neg, ext_abs                      exact, sign bit only
//   bool     ext_less, ext_less_equal, ext_equal   false when either is a NaN
//   unsigned ext_flags(); void ext_clear_flags(); void ext_raise(unsigned)
//   void     ext_init()                            puts the working precision and rounding in force
//
// Invalid operation (0/0, inf-inf, 0*inf, inf/inf, sqrt of a negative, an integer
// conversion out of range) delivers the default NaN: sign set, exponent all ones,
// significand C000000000000000h. Underflow is never reported: tiny results are
// delivered as subnormal values or zeros.

#include <cstdint>

namespace solver {

struct ext80_bits {
    uint16_t sign_exponent;  // sign in bit 15, biased exponent in bits 0..14
    uint64_t significand;    // integer bit in bit 63
    friend bool operator==(const ext80_bits&, const ext80_bits&) = default;
};

// Sticky exception flags, at the bit positions of the x87 status word.
enum : unsigned {
    EXT_INVALID = 0x01,
    EXT_DIVIDE_BY_ZERO = 0x04,
    EXT_OVERFLOW = 0x08,
};

enum class ext_rounding { to_nearest_even, toward_zero };

}  // namespace solver

#if SOLVER_SOFT_FLOAT
#include "ext80_soft.h"
#else
#include "ext80_x87.h"
#endif
