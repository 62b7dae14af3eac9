#pragma once
// The inner loop of the divisor search for a whole k: the first candidate, going
// down one at a time, that divides k exactly; and the division kernels, which test a
// candidate with one division each.
//
// The kernels' domain (asserted at each kernel's entry): k is a whole number below
// 2^62 and a double's value, lowest_kernel_candidate(k) <= lo and hi < 2^31, so every
// quotient k / i with lo <= i <= hi lies below 2^31.
//
// Division. Let q = fl(k / i) be the double quotient, correctly rounded, and t its
// truncation. When i divides k, k / i is a whole number below 2^31, so q is exact and
// t = k / i. Either way |k / i - t| < 1 + 2^-22, so the integer k - t * i has a
// magnitude below 2 * i < 2^32: computed with one fused multiply-add, or in 64-bit
// integers, it is exact. It is zero exactly when t * i = k, that is when i divides k.

#include <cstdint>

namespace solver {

// Returns the largest i in [lo, hi] that divides k, or lo - 1 when none does.
using divisor_kernel = int64_t (*)(uint64_t k, int64_t hi, int64_t lo);

// The lowest candidate at which the quotient of k lies below 2^31, and at least 2:
// k >= 2^31 * i exactly when i <= k >> 31, so from (k >> 31) + 1 on every quotient
// is below 2^31, and at k >> 31 (when at least 2) it is not.
constexpr int64_t lowest_kernel_candidate(uint64_t k) {
    const auto above_failing = static_cast<int64_t>(k >> 31) + 1;
    return above_failing > 2 ? above_failing : 2;
}

constexpr bool in_kernel_domain(uint64_t k, int64_t hi, int64_t lo) {
    return k < (uint64_t{1} << 62) && static_cast<uint64_t>(static_cast<double>(k)) == k &&
           lo >= lowest_kernel_candidate(k) && hi < (int64_t{1} << 31);
}

int64_t first_divisor_scalar(uint64_t k, int64_t hi, int64_t lo);
int64_t first_divisor_avx2(uint64_t k, int64_t hi, int64_t lo);  // needs AVX2 and FMA

bool machine_has_avx2_fma();

}  // namespace solver
