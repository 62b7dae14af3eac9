// The processor's features as the divisor kernels read them, against the compiler's
// own reading of the same features (which the programs do not link: it runs CPUID at
// start-up).

#include <gtest/gtest.h>

#include "cpu_features.h"

namespace solver {
namespace {

TEST(CpuFeatures, AgreeWithTheCompilersReading) {
    const cpu_features& f = processor_features();
#if defined(__x86_64__)
    EXPECT_EQ(f.avx2_fma, __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"));
    EXPECT_EQ(f.avx512f, f.avx2_fma && __builtin_cpu_supports("avx512f"));
#else
    EXPECT_FALSE(f.avx2_fma);
    EXPECT_FALSE(f.avx512f);
#endif
    EXPECT_EQ(&processor_features(), &f);  // read once and kept
}

}  // namespace
}  // namespace solver
