#pragma once
// The stepping kernels: divisor kernels (divisor_kernel.h) that carry the remainder of
// k from one candidate to the next in 32-bit integers, with no division in the loop.
// The first STEPPING_HEAD candidates, the stretches where stepping does not pay, and
// every run of candidates whose stepping shows a zero remainder or whose assumption
// fails are searched by division, in descending order; so the result is the division
// kernel's. The proof is at the kernels, in divisor_stepping.cpp.

#include <cstdint>

#include "divisor_kernel.h"

namespace solver {

int64_t first_divisor_stepping_portable(uint64_t k, int64_t hi, int64_t lo);
int64_t first_divisor_stepping_avx2(uint64_t k, int64_t hi, int64_t lo);  // needs AVX2 and FMA

// The layout of the stepping kernels, the same for all. After the first STEPPING_HEAD
// candidates they go down in blocks; a block is STEPPING_LANES runs of consecutive
// candidates, run j (from 0) starting at the block's top - j * length.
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

// The fastest kernel this machine runs, chosen once: a stepping kernel.
divisor_kernel best_divisor_kernel();

}  // namespace solver
