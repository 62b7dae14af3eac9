/*
 * Scales an 80-bit value by building the power of ten from table entries, picked by the binary
 * digits of the exponent, and applying it once at the end.
 */
#include "powers_of_ten.h"

#include <cassert>
#include <cstddef>

namespace solver {

namespace {
constexpr int32_t SMALL_POWERS[8] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000};
constexpr int32_t LARGEST_FACTOR_EXPONENT = 4096;  // the exponent of T[9]
}  // namespace

ext80 scale_by_power_of_ten(ext80 value, int32_t exponent) {
    const ext80 largest = ext_from_bits(LARGE_POWERS_OF_TEN[9]);
    // Taking 10^4096 out first keeps p in range, as 10^5000 would overflow the format. Exponent
    // 5000 leaves 904 = 8 * 113, and the set bits of 113 pick 10^8, 10^128, 10^256 and 10^512.
    if (exponent > LARGEST_FACTOR_EXPONENT) {
        value = ext_mul(value, largest);
        exponent -= LARGEST_FACTOR_EXPONENT;
    } else if (exponent < -LARGEST_FACTOR_EXPONENT) {
        value = ext_div(value, largest);
        exponent += LARGEST_FACTOR_EXPONENT;
    }
    if (exponent == 0) return value;

    const int32_t m = exponent < 0 ? -exponent : exponent;
    assert(m < 8 * 1024);  // the set bits of m div 8 must name entries of the table
    ext80 p = ext_from_int32(SMALL_POWERS[m % 8]);
    for (int32_t rest = m / 8, k = 0; rest != 0; rest >>= 1, ++k)
        if (rest & 1) p = ext_mul(p, ext_from_bits(LARGE_POWERS_OF_TEN[std::size_t(k)]));
    return exponent > 0 ? ext_mul(value, p) : ext_div(value, p);
}

}  // namespace solver
