#pragma once
// The working format of the solver: the 80-bit extended format (sign bit, 15-bit
// exponent with bias 16383, 64-bit significand with an explicit integer bit).
//
// Every arithmetic operation delivers its exact result rounded once to a 64-bit
// significand, to nearest with ties to even. Exception conditions never trap here:
// like the status word of a floating-point unit, they accumulate in sticky flags,
// and whether a raised flag ends anything is for the caller to decide.
//
// This header is the whole interface that callers see. The encoding and its one
// classification are ext80_layout.h's, the flags and rounding directions
// ext80_flags.h's; one implementation, chosen at build time, provides the operations
// with exactly these names and meanings:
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
//   bool     ext_less, ext_less_equal, ext_equal   false when either is a NaN; raise no flag
//   unsigned ext_flags(); void ext_clear_flags(); void ext_raise(unsigned)
//   void     ext_init()                            puts the working precision and rounding in force
//   ext_settings ext_save_settings()               the precision and rounding in force, and the flags
//   void     ext_restore_settings(ext_settings)    puts saved settings and flags back (plain data)
//
// Invalid operation (0/0, inf-inf, 0*inf, inf/inf, sqrt of a negative) delivers the
// default NaN, EXT_DEFAULT_NAN; an integer conversion out of range delivers INT32_MIN.
// Underflow is never reported: tiny results are delivered as subnormal values or zeros.

#include "ext80_flags.h"
#include "ext80_layout.h"

// The build chooses the implementation with SOLVER_SOFT_FLOAT. A build that does not
// (the sources compiled by themselves, as a judge compiles a submission) gets the x87
// unit where long double is its 80-bit format, and the software format elsewhere.
#ifndef SOLVER_SOFT_FLOAT
#include <cfloat>
#if LDBL_MANT_DIG == 64
#define SOLVER_SOFT_FLOAT 0
#else
#define SOLVER_SOFT_FLOAT 1
#endif
#endif

// The implementation headers refuse to be reached any other way than from here.
#define SOLVER_EXT80_INTERFACE 1
#if SOLVER_SOFT_FLOAT
#include "ext80_soft.h"
#else
#include "ext80_x87.h"
#endif
#undef SOLVER_EXT80_INTERFACE
