#pragma once
// The divisor kernels that this machine can run, for the tests that hold them
// against each other and against the literal candidate test.

#include <vector>

#include "divisor_stepping.h"

namespace solver::testing {

// The stepping kernels: the portable one everywhere, the AVX2 one where it runs.
inline std::vector<divisor_kernel> stepping_kernels() {
    std::vector<divisor_kernel> kernels{first_divisor_stepping_portable};
    if (machine_has_avx2_fma()) kernels.push_back(first_divisor_stepping_avx2);
    return kernels;
}

// Every kernel: both division kernels and both stepping kernels, as far as they run.
inline std::vector<divisor_kernel> all_kernels() {
    std::vector<divisor_kernel> kernels{first_divisor_scalar};
    if (machine_has_avx2_fma()) kernels.push_back(first_divisor_avx2);
    for (const divisor_kernel kernel : stepping_kernels()) kernels.push_back(kernel);
    return kernels;
}

}  // namespace solver::testing
