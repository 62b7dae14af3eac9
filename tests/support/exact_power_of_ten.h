#pragma once
// 10^n as an exact big integer, and the 80-bit extended value nearest to it: the
// independent derivation of the solver's table of large powers of ten.

#include <cstdint>
#include <vector>

#include "ext80.h"

namespace solver::testing {

// Little-endian 32-bit limbs of 10^n.
inline std::vector<uint32_t> exact_power_of_ten(int n) {
    std::vector<uint32_t> limbs{1};
    for (int k = 0; k < n; ++k) {
        uint64_t carry = 0;
        for (uint32_t& limb : limbs) {
            const uint64_t p = uint64_t{limb} * 10 + carry;
            limb = static_cast<uint32_t>(p);
            carry = p >> 32;
        }
        if (carry) limbs.push_back(static_cast<uint32_t>(carry));
    }
    return limbs;
}

inline bool bit_of(const std::vector<uint32_t>& limbs, int64_t k) {
    return k >= 0 && (limbs[size_t(k / 32)] >> (k % 32)) & 1;
}

// The positive big integer rounded to a 64-bit significand, to nearest with ties to
// even; the exponent must stay within the finite 80-bit range.
inline ext80_bits nearest_ext80(const std::vector<uint32_t>& limbs) {
    int64_t top = int64_t(limbs.size()) * 32 - 1;
    while (!bit_of(limbs, top)) --top;
    unsigned __int128 significand = 0;
    for (int64_t k = top; k > top - 64; --k) significand = significand << 1 | bit_of(limbs, k);
    const int64_t below = top - 64;  // highest bit not kept
    bool sticky = false;
    for (int64_t k = below - 1; k >= 0 && !sticky; --k) sticky = bit_of(limbs, k);
    int64_t exponent = top;
    if (bit_of(limbs, below) && (sticky || (significand & 1))) {
        ++significand;
        if (significand >> 64) {
            significand >>= 1;
            ++exponent;
        }
    }
    return {static_cast<uint16_t>(exponent + 16383), static_cast<uint64_t>(significand)};
}

}  // namespace solver::testing
