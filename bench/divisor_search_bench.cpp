// The divisor search by factoring: the searches of the heavy tests, the worst single
// derive over products of two primes near 2^31 (and near 2^26.5, the hardest products
// that a double holds whole), the factoring alone, and the literal candidate test in
// the working format for comparison.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "derive.h"
#include "divisor_search.h"
#include "main_flow.h"
#include "prime_factors.h"
#include "run_fault.h"

namespace {

using namespace solver;

// A heavy search of the literal descent: x, and the candidates it passes.
struct heavy_search {
    const char* name;
    double x;
};

const heavy_search SEARCHES[] = {
    // 2^60 - 14208: no candidate from 2^30 down divides it, and the quotient reaches
    // 2^31 at 2^29 - 1, after 5.4 * 10^8 candidates.
    {"failing_2_60", 1152921504606832768.0},
    // 786153856 * 1466534141: its search finds 786153856 after 2.9 * 10^8 candidates.
    {"divisor_2_60", 1152921469902797696.0},
    // A prime below 2^40: 10^6 candidates down to where the quotient reaches 2^31.
    {"prime_below_2_40", 999999999989.0},
};

void run_search(benchmark::State& state, heavy_search search) {
    ext_init();
    uint64_t candidates = 0;
    for (auto _ : state) {
        const uint64_t before = candidates_passed;
        try {
            benchmark::DoNotOptimize(divisor_search(search.x));
        } catch (const run_fault&) {
            ext_clear_flags();
        }
        candidates = candidates_passed - before;
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["candidates_passed"] = double(candidates);
}

[[maybe_unused]] const bool registered = [] {
    for (const heavy_search& search : SEARCHES)
        benchmark::RegisterBenchmark((std::string("BM_DivisorSearch/") + search.name).c_str(), run_search, search)
            ->Unit(benchmark::kMicrosecond);
    return true;
}();

bool odd_prime(uint64_t v) {
    if (v % 2 == 0) return v == 2;
    for (uint64_t d = 3; d * d <= v; d += 2)
        if (v % d == 0) return false;
    return true;
}

// Primes of `bits` bits just below 2^bits, by trial division.
std::vector<uint64_t> primes_below(int bits, size_t count, uint64_t seed) {
    std::mt19937_64 rng(seed);
    std::vector<uint64_t> primes;
    while (primes.size() < count) {
        const uint64_t v = ((uint64_t{1} << bits) - 1 - (rng() >> (64 - bits + 3))) | 1;
        if (odd_prime(v)) primes.push_back(v);
    }
    return primes;
}

// derive on double(p * q) for pairs of primes of `bits` bits, one call at a time: the
// slowest call and the mean, in microseconds.
void worst_derive(benchmark::State& state, int bits) {
    ext_init();
    const std::vector<uint64_t> p = primes_below(bits, 200, 1), q = primes_below(bits, 200, 2);
    double worst = 0, total = 0;
    uint64_t calls = 0;
    for (auto _ : state) {
        for (size_t j = 0; j < p.size(); ++j) {
            const double x = double(p[j] * q[j]);
            const auto begin = std::chrono::steady_clock::now();
            try {
                benchmark::DoNotOptimize(derive(x, MAIN_FLOW_STACK_FREE_AT_DERIVE));
            } catch (const run_fault&) {
                ext_clear_flags();
            }
            const double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count();
            worst = std::max(worst, us);
            total += us;
            ++calls;
        }
    }
    state.SetItemsProcessed(int64_t(calls));
    state.counters["worst_us"] = worst;
    state.counters["mean_us"] = total / double(calls);
}
BENCHMARK_CAPTURE(worst_derive, primes_near_2_31, 31)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(worst_derive, primes_near_2_26, 26)->Unit(benchmark::kMillisecond);

// The factoring alone, of products of two primes near 2^26.5, where rho runs longest.
void BM_FactorHardProducts(benchmark::State& state) {
    const std::vector<uint64_t> p = primes_below(27, 64, 3), q = primes_below(26, 64, 4);
    size_t j = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(factor(p[j] * q[j]));
        j = (j + 1) % p.size();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FactorHardProducts)->Unit(benchmark::kMicrosecond);

void BM_LiteralCandidates(benchmark::State& state) {
    ext_init();
    const ext80 x = ext_from_double(SEARCHES[0].x);
    constexpr int32_t START = 1073741823, COUNT = 1 << 16;
    for (auto _ : state) {
        for (int32_t i = START; i > START - COUNT; --i) benchmark::DoNotOptimize(candidate_ends_search(x, i));
    }
    state.SetItemsProcessed(state.iterations() * COUNT);
}
BENCHMARK(BM_LiteralCandidates)->Unit(benchmark::kMillisecond);

}  // namespace
