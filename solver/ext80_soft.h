#pragma once
// The working format in software, for machines without an 80-bit extended unit: the
// same operations, values and flags as the x87 unit gives them, computed with 64- and
// 128-bit integers only.
//
// Operands follow the unit's rules: a signaling NaN raises invalid operation and is
// delivered quieted; of two NaNs the one with the larger significand is delivered; an
// encoding that is no value of the format (an unnormal, a pseudo-NaN or pseudo-
// infinity) raises invalid operation and gives the default NaN.

#ifndef SOLVER_EXT80_INTERFACE
#error "ext80_soft.h is one implementation of ext80.h: include ext80.h"
#endif

#include <cstdint>

#include "ext80_flags.h"
#include "ext80_layout.h"

namespace solver {

struct ext80 {
    uint64_t significand;
    uint16_t sign_exponent;
};

unsigned ext_flags();
void ext_clear_flags();
void ext_raise(unsigned flags);
void ext_init();

// Nothing but the sticky flags is set up: every operation rounds to nearest on the
// 64-bit grid by construction.
struct ext_settings {
    unsigned flags;
};
ext_settings ext_save_settings();
void ext_restore_settings(ext_settings s);

ext80 ext_from_double(double d);
ext80 ext_from_int32(int32_t i);
inline ext80 ext_from_bits(ext80_bits b) { return {b.significand, b.sign_exponent}; }
inline ext80_bits ext_to_bits(ext80 v) { return {v.sign_exponent, v.significand}; }
double ext_to_double(ext80 v);
int32_t ext_to_int32(ext80 v, ext_rounding rounding);
ext80 ext_round_to_integer(ext80 v);

ext80 ext_add(ext80 a, ext80 b);
ext80 ext_sub(ext80 a, ext80 b);
ext80 ext_mul(ext80 a, ext80 b);
ext80 ext_div(ext80 a, ext80 b);
ext80 ext_sqrt(ext80 a);
inline ext80 ext_neg(ext80 a) { return {a.significand, static_cast<uint16_t>(a.sign_exponent ^ EXT_SIGN_BIT)}; }
inline ext80 ext_abs(ext80 a) { return {a.significand, static_cast<uint16_t>(a.sign_exponent & EXT_EXPONENT_ALL_ONES)}; }

bool ext_less(ext80 a, ext80 b);
bool ext_less_equal(ext80 a, ext80 b);
bool ext_equal(ext80 a, ext80 b);

}  // namespace solver
