// Candidates per second of the divisor search's inner loop: the kernels over the
// whole searches of the heavy tests, and the literal candidate test in the working
// format for comparison.

#include <benchmark/benchmark.h>

#include "divisor_stepping.h"
#include "divisor_search.h"

namespace {

using namespace solver;

// A heavy search: k, its start candidate floor(sqrt(k)), the candidate the literal
// search ends at (lo - 1 where it fails), and the lowest candidate the kernel tests.
struct heavy_search {
    uint64_t k;
    int64_t start;
    int64_t end;
    int64_t lo;
};

// 2^60 - 14208: no candidate from 2^30 down divides it, and the quotient reaches
// 2^31 at 2^29 - 1.
constexpr heavy_search FAILING{1152921504606832768ull, 1073741823, 536870911, 536870912};
// 786027904 * 1466769151: its search finds 786027904 after 2.9e8 candidates.
constexpr heavy_search DIVISOR{1152921481412389504ull, 1073741813, 786027904, 536870902};
// A prime below 2^40: 10^6 candidates, most of them where k / d^2 is too large for the
// stepping, so that it must not cost more than the division alone.
constexpr heavy_search BELOW_2_40{999999999989ull, 999999, 465, 466};

void run_kernel(benchmark::State& state, divisor_kernel kernel, const heavy_search& search, bool needs_avx2) {
    if (needs_avx2 && !machine_has_avx2_fma()) {
        state.SkipWithError("no AVX2 and FMA on this machine");
        return;
    }
    int64_t found = 0;
    for (auto _ : state) {
        found = kernel(search.k, search.start, search.lo);
        benchmark::DoNotOptimize(found);
    }
    if (found != search.end) state.SkipWithError("not the literal search's end");
    state.SetItemsProcessed(state.iterations() * (search.start - found + 1));
    state.counters["ns_per_candidate"] = benchmark::Counter(
        double(state.iterations() * (search.start - found + 1)),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::kIs1000);
}

#define KERNEL_CASES(kernel, needs_avx2)                                                              \
    BENCHMARK_CAPTURE(run_kernel, kernel##_failing, kernel, FAILING, needs_avx2)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(run_kernel, kernel##_divisor, kernel, DIVISOR, needs_avx2)->Unit(benchmark::kMillisecond); \
    BENCHMARK_CAPTURE(run_kernel, kernel##_below_2_40, kernel, BELOW_2_40, needs_avx2)->Unit(benchmark::kMillisecond)

KERNEL_CASES(first_divisor_scalar, false);
KERNEL_CASES(first_divisor_stepping_portable, false);
KERNEL_CASES(first_divisor_avx2, true);
KERNEL_CASES(first_divisor_stepping_avx2, true);

void BM_LiteralCandidates(benchmark::State& state) {
    ext_init();
    const ext80 x = ext_from_double(double(FAILING.k));
    constexpr int32_t COUNT = 1 << 16;
    for (auto _ : state) {
        for (int32_t i = int32_t(FAILING.start); i > int32_t(FAILING.start) - COUNT; --i)
            benchmark::DoNotOptimize(candidate_ends_search(x, i));
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_LiteralCandidates)->Unit(benchmark::kMillisecond);

}  // namespace
