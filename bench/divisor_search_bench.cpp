// Candidates per second of the divisor search's inner loop: the kernels, and the
// literal candidate test in the working format for comparison.

#include <benchmark/benchmark.h>

#include "divisor_kernel.h"
#include "divisor_search.h"

namespace {

using namespace solver;

// 2^60 - 14208: its search fails, so no candidate from 2^30 down to 2^29 divides it.
constexpr uint64_t K = 1152921504606832768ull;
constexpr int64_t HI = 1073741824;  // its start candidate
constexpr int64_t WINDOW = 1 << 22;

void run_kernel(benchmark::State& state, divisor_kernel kernel) {
    for (auto _ : state) {
        const int64_t found = kernel(K, HI, HI - WINDOW + 1);
        benchmark::DoNotOptimize(found);
        if (found != HI - WINDOW) state.SkipWithError("a divisor in the window");
    }
    state.SetItemsProcessed(state.iterations() * WINDOW);
}

void BM_KernelScalar(benchmark::State& state) { run_kernel(state, first_divisor_scalar); }
BENCHMARK(BM_KernelScalar)->Unit(benchmark::kMillisecond);

void BM_KernelAvx2(benchmark::State& state) {
    if (!machine_has_avx2_fma()) {
        state.SkipWithError("no AVX2 and FMA on this machine");
        return;
    }
    run_kernel(state, first_divisor_avx2);
}
BENCHMARK(BM_KernelAvx2)->Unit(benchmark::kMillisecond);

void BM_LiteralCandidates(benchmark::State& state) {
    ext_init();
    const ext80 x = ext_from_double(double(K));
    constexpr int32_t COUNT = 1 << 16;
    for (auto _ : state) {
        for (int32_t i = int32_t(HI); i > int32_t(HI) - COUNT; --i) benchmark::DoNotOptimize(candidate_ends_search(x, i));
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_LiteralCandidates)->Unit(benchmark::kMillisecond);

}  // namespace
