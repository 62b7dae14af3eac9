#pragma once
// Scaling by a power of ten in the working format, shared by the decimal reading of
// a real and by its decimal writing.

#include <array>
#include <cstdint>

#include "ext80.h"

namespace solver {

// T[k] = the 80-bit value nearest to 10^(8 * 2^k), k = 0..9 (10^8 .. 10^4096); T[0]
// and T[1] are exact. Rebuilt bit for bit from exact integers by the tests.
inline constexpr std::array<ext80_bits, 10> LARGE_POWERS_OF_TEN = {{
    {0x4019, 0xBEBC200000000000ULL},  // 10^8
    {0x4034, 0x8E1BC9BF04000000ULL},  // 10^16
    {0x4069, 0x9DC5ADA82B70B59EULL},  // 10^32
    {0x40D3, 0xC2781F49FFCFA6D5ULL},  // 10^64
    {0x41A8, 0x93BA47C980E98CE0ULL},  // 10^128
    {0x4351, 0xAA7EEBFB9DF9DE8EULL},  // 10^256
    {0x46A3, 0xE319A0AEA60E91C7ULL},  // 10^512
    {0x4D48, 0xC976758681750C17ULL},  // 10^1024
    {0x5A92, 0x9E8B3B5DC53D5DE5ULL},  // 10^2048
    {0x7525, 0xC46052028A20979BULL},  // 10^4096
}};

// value * 10^exponent (divided by 10^-exponent when negative), every step one
// rounded operation: first one factor T[9] when |exponent| > 4096, then the product p
// of the exact 10^(m mod 8) and the T[k] of the set bits k of m div 8 in ascending k,
// then one multiplication or division by p. Raises whatever the operations raise.
ext80 scale_by_power_of_ten(ext80 value, int32_t exponent);

}  // namespace solver
