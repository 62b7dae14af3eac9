#pragma once
// The divisor kernels that this machine (or the emulator the tests run under) can
// run, for the tests that hold them against each other and against the literal
// candidate test.

#include <string>
#include <vector>

#include "divisor_stepping.h"

namespace solver::testing {

// The stepping kernels that run here, the stand-ins that only the tests run included.
inline std::vector<stepping_kernel> runnable_stepping_kernels() {
    std::vector<stepping_kernel> kernels;
    for (const stepping_kernel& kernel : stepping_kernels())
        if (kernel.runs_here()) kernels.push_back(kernel);
    return kernels;
}

// Every kernel that runs here: the division kernels, then the stepping kernels.
inline std::vector<divisor_kernel> all_kernels() {
    std::vector<divisor_kernel> kernels{first_divisor_scalar};
    if (machine_has_avx2_fma()) kernels.push_back(first_divisor_avx2);
    for (const stepping_kernel& kernel : runnable_stepping_kernels()) kernels.push_back(kernel.search);
    return kernels;
}

// The names of the stepping kernels that run here, joined by blanks.
inline std::string runnable_kernel_names() {
    std::string names;
    for (const stepping_kernel& kernel : runnable_stepping_kernels()) {
        if (!names.empty()) names += ' ';
        names += kernel.name;
    }
    return names;
}

}  // namespace solver::testing
