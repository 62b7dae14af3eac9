#pragma once
// The inner loop of the divisor search for a whole k: the first candidate, going
// down one at a time, that divides k exactly.
//
// Preconditions (asserted at each kernel's entry): k is a whole number below 2^62 and
// a double's value, 2 <= lo, hi < 2^31, and k < 2^31 * lo, so every quotient k / i
// with lo <= i <= hi lies below 2^31.
//
// Two ways to test a candidate, with the same results:
//
// Division. Let q = fl(k / i) be the double quotient, correctly rounded, and t its
// truncation. When i divides k, k / i is a whole number below 2^31, so q is exact and
// t = k / i. Either way |k / i - t| < 1 + 2^-22, so the integer k - t * i has a
// magnitude below 2 * i < 2^32: computed with one fused multiply-add, or in 64-bit
// integers, it is exact. It is zero exactly when t * i = k, that is when i divides k.
//
// Stepping. The remainder is carried from one candidate to the next in 32-bit
// integers, with no division in the loop; see stepping_run_length and the proof at
// the stepping kernels in divisor_kernel.cpp. The first STEPPING_HEAD candidates,
// the stretches where stepping does not pay, and every run of candidates whose
// stepping shows a zero remainder or whose assumption fails are searched by
// division, in descending order; so the result is the division kernel's.

#include <cstdint>

namespace solver {

// Returns the largest i in [lo, hi] that divides k, or lo - 1 when none does.
using divisor_kernel = int64_t (*)(uint64_t k, int64_t hi, int64_t lo);

int64_t first_divisor_scalar(uint64_t k, int64_t hi, int64_t lo);
int64_t first_divisor_avx2(uint64_t k, int64_t hi, int64_t lo);  // needs AVX2 and FMA
int64_t first_divisor_stepping_portable(uint64_t k, int64_t hi, int64_t lo);
int64_t first_divisor_stepping_avx2(uint64_t k, int64_t hi, int64_t lo);  // needs AVX2 and FMA

// The layout of the stepping kernels, the same for both. After the first
// STEPPING_HEAD candidates they go down in blocks; a block is STEPPING_LANES runs of
// consecutive candidates, run j (from 0) starting at the block's top - j * length.
inline constexpr int64_t STEPPING_HEAD = 4096;
inline constexpr int STEPPING_LANES = 32;
inline constexpr int64_t STEPPING_RUN = 8192;     // the longest run
inline constexpr int64_t STEPPING_MIN_RUN = 256;  // below it, division is as fast

// The run length of the block whose top candidate is top, for the search of k down
// to lo: at most STEPPING_RUN, short enough that the block ends at lo or above and
// that the quotient's multiple c (see the stepping kernels) rarely changes within a
// run. 0 when that leaves a run shorter than STEPPING_MIN_RUN: the rest of the
// search is then done by division.
int64_t stepping_run_length(uint64_t k, int64_t top, int64_t lo);

// The fastest kernel this machine runs, chosen once.
divisor_kernel best_divisor_kernel();
bool machine_has_avx2_fma();

}  // namespace solver
