#pragma once
// The inner loop of the divisor search for a whole k: the first candidate, going
// down one at a time, that divides k exactly.
//
// Preconditions (asserted by the callers' domain): k is a whole number below 2^62,
// 2 <= lo, hi < 2^31, and k < 2^31 * lo, so every quotient k / i with lo <= i <= hi
// lies below 2^31.
//
// Exactness: let q = fl(k / i) be the double quotient, correctly rounded, and t its
// truncation. When i divides k, k / i is a whole number below 2^31, so q is exact and
// t = k / i. Either way |k / i - t| < 1 + 2^-22, so the integer k - t * i has a
// magnitude below 2 * i < 2^32: computed with one fused multiply-add, or in 64-bit
// integers, it is exact. It is zero exactly when t * i = k, that is when i divides k.

#include <cstdint>

namespace solver {

// Returns the largest i in [lo, hi] that divides k, or lo - 1 when none does.
using divisor_kernel = int64_t (*)(uint64_t k, int64_t hi, int64_t lo);

int64_t first_divisor_scalar(uint64_t k, int64_t hi, int64_t lo);
int64_t first_divisor_avx2(uint64_t k, int64_t hi, int64_t lo);  // needs AVX2 and FMA

// The fastest kernel this machine runs, chosen once.
divisor_kernel best_divisor_kernel();
bool machine_has_avx2_fma();

}  // namespace solver
