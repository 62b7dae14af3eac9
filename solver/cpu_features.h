#pragma once
// What the processor offers the divisor kernels, asked of it once, on the first
// question: a search that needs a kernel asks, a run that needs none (a small test, a
// report) never executes CPUID, which costs about a microsecond in a virtual machine.

namespace solver {

struct cpu_features {
    bool avx2_fma = false;  // AVX2 and FMA, with the YMM state enabled by the system
    bool avx512f = false;   // AVX-512 F as well, with the ZMM and mask state enabled
};

// The features of this processor, read on the first call and kept. Without x86 vector
// units (ARM64, s390x) every feature is false.
const cpu_features& processor_features();

}  // namespace solver
