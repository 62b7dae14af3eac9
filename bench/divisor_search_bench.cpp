// Candidates per second of the divisor search's inner loop: every kernel built here
// (the division kernels and each stepping kernel, the stand-in included) over the
// whole searches of the heavy tests, and the literal candidate test in the working
// format for comparison. A kernel that this processor does not run is skipped.

#include <benchmark/benchmark.h>

#include <string>

#include "divisor_search.h"
#include "divisor_stepping.h"

namespace {

using namespace solver;

// A heavy search: k, its start candidate floor(sqrt(k)), the candidate the literal
// search ends at (lo - 1 where it fails), and the lowest candidate the kernel tests.
struct heavy_search {
    const char* name;
    uint64_t k;
    int64_t start;
    int64_t end;
    int64_t lo;
};

const heavy_search SEARCHES[] = {
    // 2^60 - 14208: no candidate from 2^30 down divides it, and the quotient reaches
    // 2^31 at 2^29 - 1.
    {"failing", 1152921504606832768ull, 1073741823, 536870911, 536870912},
    // 786153856 * 1466534141: its search finds 786153856 after 2.9e8 candidates.
    {"divisor", 1152921469902797696ull, 1073741807, 786153856, 536870896},
    // A prime below 2^40: 10^6 candidates, most of them where k / d^2 is too large for
    // the stepping, so that it must not cost more than the division alone.
    {"below_2_40", 999999999989ull, 999999, 465, 466},
};

void run_kernel(benchmark::State& state, divisor_kernel kernel, bool runs_here, heavy_search search) {
    if (!runs_here) {
        state.SkipWithError("this processor does not run the kernel");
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
        double(state.iterations() * (search.start - found + 1)) * 1e-9,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

[[maybe_unused]] const bool registered = [] {
    struct named_kernel {
        std::string name;
        divisor_kernel kernel;
        bool runs_here;
    };
    std::vector<named_kernel> kernels{{"division_scalar", first_divisor_scalar, true},
                                      {"division_avx2", first_divisor_avx2, machine_has_avx2_fma()}};
    for (const stepping_kernel& k : stepping_kernels())
        kernels.push_back({std::string("stepping_") + k.name, k.search, k.runs_here()});
    for (const named_kernel& k : kernels)
        for (const heavy_search& search : SEARCHES)
            benchmark::RegisterBenchmark((k.name + "/" + search.name).c_str(), run_kernel, k.kernel, k.runs_here, search)
                ->Unit(benchmark::kMillisecond);
    return true;
}();

void BM_LiteralCandidates(benchmark::State& state) {
    ext_init();
    const heavy_search& failing = SEARCHES[0];
    const ext80 x = ext_from_double(double(failing.k));
    constexpr int32_t COUNT = 1 << 16;
    for (auto _ : state) {
        for (int32_t i = int32_t(failing.start); i > int32_t(failing.start) - COUNT; --i)
            benchmark::DoNotOptimize(candidate_ends_search(x, i));
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_LiteralCandidates)->Unit(benchmark::kMillisecond);

}  // namespace
