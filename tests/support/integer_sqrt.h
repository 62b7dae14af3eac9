#pragma once
// floor(sqrt(x)) of a 64-bit integer, exactly: the reference for the start candidate
// of the divisor search in the tests' integer models.

#include <cmath>
#include <cstdint>

namespace solver::testing {

inline uint64_t integer_sqrt(uint64_t x) {
    // The double root is within a few units of the true one; the squares are taken in
    // 128 bits, so the correction is exact for every x.
    using u128 = unsigned __int128;
    uint64_t r = uint64_t(std::sqrt(double(x)));
    while (u128{r} * r > x) --r;
    while (u128{r + 1} * (r + 1) <= x) ++r;
    return r;
}

}  // namespace solver::testing
