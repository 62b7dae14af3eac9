#pragma once
// The decimal text of a working value: fixed notation with c fraction digits for a
// digit count c >= 0, the exponent form with -c significant digits for c < 0.

#include <cstdint>

#include "ext80.h"

namespace solver {

inline constexpr int REAL_DIGITS = 18;
inline constexpr int FIXED_EXPONENT_LIMIT = 36;
inline constexpr int32_t LOG10_2_Q16 = 19728;  // floor(65536 * log10 2), just below it
inline constexpr int REAL_TEXT_MAX = 56;       // sign, 36 integer digits, point, 18 fraction digits

struct real_text {
    char bytes[REAL_TEXT_MAX];
    int length;
};

// Never traps, and gives the caller back exactly the exception flags it had.
real_text format_real(ext80 value, int16_t digit_count);

}  // namespace solver
