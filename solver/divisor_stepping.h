#pragma once
// The stepping kernels: divisor kernels (divisor_kernel.h) that carry the remainder of
// k from one candidate to the next in 32-bit integers, with no division in the loop.
// The first STEPPING_HEAD candidates, the stretches where stepping does not pay, and
// every run of candidates whose stepping shows a zero remainder or whose assumption
// fails are searched by division, in descending order; so the result is the division
// kernel's. The proof is at the kernels, in divisor_stepping.cpp.
//
// One source steps the lanes of every kernel, instantiated for each register width:
// the portable kernel (four lanes a vector, in whatever the target has: SSE2 on
// x86-64, NEON on ARM64, where it is the NEON kernel, plain integers elsewhere), AVX2
// (eight lanes a register) and AVX-512 (sixteen). The fastest that the processor runs
// is chosen when the first search needs a kernel.

#include <cstdint>
#include <vector>

#include "divisor_kernel.h"

namespace solver {

// The layout of the stepping kernels. After the first STEPPING_HEAD candidates they go
// down in blocks; a block of a kernel with L lanes is L runs of consecutive
// candidates, run j (from 0) starting at the block's top - j * length.
inline constexpr int64_t STEPPING_HEAD = 4096;
inline constexpr int64_t STEPPING_RUN = 8192;     // the longest run
inline constexpr int64_t STEPPING_MIN_RUN = 256;  // below it, division is as fast

// The run length of the block of `lanes` runs whose top candidate is top, for the
// search of k down to lo: at most STEPPING_RUN, short enough that the block ends at lo
// or above and that the quotient's multiple c (see the stepping kernels) rarely
// changes within a run. 0 when that leaves a run shorter than STEPPING_MIN_RUN: the
// rest of the search is then done by division.
int64_t stepping_run_length(uint64_t k, int64_t top, int64_t lo, int lanes);

// A stepping kernel of this build.
struct stepping_kernel {
    const char* name;
    divisor_kernel search;
    int lanes;            // the runs of a block
    bool (*runs_here)();  // whether this processor has what the kernel needs
    bool may_be_chosen;   // false for a stand-in that only the tests and benchmarks run
};

// The stepping kernels built for this target, the fastest first. On x86-64 the last is
// the stand-in "avx512_lanes_on_avx2": the AVX-512 kernel's lanes, sixteen to a vector,
// compiled for AVX2, so that the layout and the lane source of the AVX-512 kernel are
// run where AVX-512 is not.
const std::vector<stepping_kernel>& stepping_kernels();

// The fastest kernel this processor runs, chosen on the first call: a stepping kernel.
divisor_kernel best_divisor_kernel();

}  // namespace solver
