// The stepping kernels against exact integer arithmetic, on the windows that their
// layout makes hard: divisors at the ends of runs and blocks, at the hand-overs
// between the division and the stepping, two in one block, and runs over which the
// quotient's multiple c changes.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <iostream>
#include <optional>
#include <random>
#include <vector>

#include "divisor_stepping.h"
#include "divisor_kernels.h"
#include "integer_sqrt.h"
#include "test_scale.h"

namespace solver {
namespace {

using testing::integer_sqrt;
using testing::runnable_kernel_names;
using testing::runnable_stepping_kernels;

// Windows per kind of case below: the size of this test, scaled down where it runs
// slowly (under emulation).
constexpr int CASES_PER_KIND = int(testing::scaled(160));

struct kernel_case {
    uint64_t k;
    int64_t hi;
    int64_t lo;
    int64_t intended;  // the first divisor the case is built to have, 0 if none in particular
};

bool is_prime(uint64_t m) {
    if (m < 2) return false;
    for (uint64_t p = 2; p * p <= m; p += 1 + (p > 2))
        if (m % p == 0) return false;
    return true;
}

uint64_t next_prime(uint64_t m) {
    while (!is_prime(m)) ++m;
    return m;
}

// The definition: the largest i in [lo, hi] that divides k, or lo - 1.
int64_t integer_model(uint64_t k, int64_t hi, int64_t lo) {
    for (int64_t i = hi; i >= lo; --i)
        if (k % uint64_t(i) == 0) return i;
    return lo - 1;
}

// The window satisfies the kernels' preconditions, k is a double's value (the division
// kernels need that), and hi is at most the square root of k, as in a search.
bool in_domain(const kernel_case& w) {
    return in_kernel_domain(w.k, w.hi, w.lo) && w.hi <= int64_t(integer_sqrt(w.k));
}

// The top candidate of the first block, after the division kernel's head.
int64_t first_block_top(int64_t hi) { return hi - STEPPING_HEAD; }

// A random d of min_bits to max_bits bits, its low bits clear as far as d * m with m
// about c * d needs to be a double's value.
uint64_t random_divisor_base(std::mt19937_64& rng, int min_bits, int max_bits, uint64_t c) {
    const int bits = min_bits + int(rng() % uint64_t(max_bits - min_bits + 1));
    uint64_t d = (uint64_t{1} << (bits - 1)) | (rng() >> (65 - bits));
    const int k_bits = 2 * bits + int(std::bit_width(c + 1));
    if (k_bits > 53) d &= ~((uint64_t{1} << (k_bits - 53)) - 1);
    return d;
}

// A window whose first divisor lies `below` candidates under the first block's top
// (-1: the head's last candidate), with top - lo + 1 = remaining, built as k = d * m
// for a prime m above hi, so that no candidate between d and hi divides k; k / d^2 is
// about c.
std::optional<kernel_case> divisor_below_top(std::mt19937_64& rng, int64_t below, int64_t remaining) {
    const uint64_t c = 1 + rng() % 4;
    const uint64_t d = random_divisor_base(rng, 22, 30, c);
    const int64_t hi = int64_t(d) + STEPPING_HEAD + below;
    const uint64_t m = next_prime(std::max(c * d, (uint64_t(hi) + 1) * (uint64_t(hi) + 1) / d + 1));
    if (m >= (uint64_t{1} << 31) || d * m >= (uint64_t{1} << 62)) return std::nullopt;
    const kernel_case w{d * m, hi, first_block_top(hi) - remaining + 1, int64_t(d)};
    if (!in_domain(w)) return std::nullopt;
    return w;
}

// The run lengths a block is given: the shortest, a middle one and the longest.
int64_t random_run(std::mt19937_64& rng) {
    const int64_t runs[] = {STEPPING_MIN_RUN, STEPPING_MIN_RUN * 4, STEPPING_RUN};
    return runs[rng() % 3];
}

int64_t random_lane(std::mt19937_64& rng, int64_t L) {
    const int64_t pick = int64_t(rng() % 4);
    return pick == 0 ? 0 : pick == 1 ? L - 1 : int64_t(rng() % uint64_t(L));
}

// The block of L lanes that a window of `remaining` candidates below the head gets
// with run length `run`: remaining = L * run + a few, so that only a short tail
// follows it.
int64_t one_block(std::mt19937_64& rng, int64_t run, int64_t L) { return L * run + int64_t(rng() % uint64_t(L)); }

struct case_kind {
    const char* name;
    int64_t run;     // the run length the first block must get, 0: any
    bool c_changes;  // built to have a run of the first block over which c changes
    std::optional<kernel_case> (*make)(std::mt19937_64& rng, int64_t run, int64_t lanes);
};

const case_kind KINDS[] = {
    {"divisor at a lane's first candidate", 0, false,
     [](std::mt19937_64& rng, int64_t run, int64_t L) { return divisor_below_top(rng, random_lane(rng, L) * run, one_block(rng, run, L)); }},
    {"divisor at a lane's last candidate", 0, false,
     [](std::mt19937_64& rng, int64_t run, int64_t L) {
         return divisor_below_top(rng, random_lane(rng, L) * run + run - 1, one_block(rng, run, L));
     }},
    {"divisor inside a lane", 0, false,
     [](std::mt19937_64& rng, int64_t run, int64_t L) {
         return divisor_below_top(rng, int64_t(rng() % uint64_t(L * run)), one_block(rng, run, L));
     }},
    {"divisor at the head's last candidate", 0, false,
     [](std::mt19937_64& rng, int64_t run, int64_t L) { return divisor_below_top(rng, -1, one_block(rng, run, L)); }},
    {"divisor at the block's last candidate", 0, false,
     [](std::mt19937_64& rng, int64_t run, int64_t L) { return divisor_below_top(rng, L * run - 1, one_block(rng, run, L)); }},
    {"divisor at the first candidate after the block", 0, false,
     [](std::mt19937_64& rng, int64_t run, int64_t L) { return divisor_below_top(rng, L * run, L * run + 1 + int64_t(rng() % (L - 1))); }},
    {"divisor at the lowest candidate", 0, false,
     [](std::mt19937_64& rng, int64_t run, int64_t L) {
         const int64_t remaining = one_block(rng, run, L);
         return divisor_below_top(rng, remaining - 1, remaining);
     }},
    {"divisor at the second block's first or last candidate", STEPPING_RUN, false,
     [](std::mt19937_64& rng, int64_t run, int64_t L) {
         const int64_t remaining = 2 * L * run + int64_t(rng() % L);
         return divisor_below_top(rng, rng() % 2 ? L * run : 2 * L * run - 1, remaining);
     }},
    {"c changes inside a lane, a divisor nearby", 0, true,
     [](std::mt19937_64& rng, int64_t run, int64_t L) -> std::optional<kernel_case> {
         // k = d * m with m a prime near (c + 1) * d: the multiple c of the steps near d
         // goes from c to c + 1 at about d + (m - (c + 1) d) / (2 (c + 1)).
         const uint64_t c = 1 + rng() % 3;
         const uint64_t d = random_divisor_base(rng, 22, 29, c + 1);
         const int64_t offset = int64_t(rng() % uint64_t(3 * run)) - 2 * run;
         const uint64_t m = next_prime(uint64_t(int64_t((c + 1) * d) + 2 * int64_t(c + 1) * offset));
         const uint64_t k = d * m;
         auto multiple = [k](uint64_t i) { return k / i / (i - 1); };
         // The largest candidate whose step has the multiple c + 1: multiple() never
         // decreases as the candidate goes down.
         uint64_t above = 2 * d, at = d / 2;  // multiple(above) <= c < c + 1 <= multiple(at)
         if (multiple(above) > c || multiple(at) <= c) return std::nullopt;
         while (above - at > 1) {
             const uint64_t mid = (above + at) / 2;
             (multiple(mid) > c ? at : above) = mid;
         }
         const int64_t lane = random_lane(rng, L), inside = 1 + int64_t(rng() % uint64_t(run - 1));
         const int64_t hi = int64_t(at) + STEPPING_HEAD + lane * run + inside;
         const int64_t lo = first_block_top(hi) - one_block(rng, run, L) + 1;
         const bool divisor_first = m > uint64_t(hi) && int64_t(d) <= hi && int64_t(d) >= lo;
         const kernel_case w{k, hi, lo, divisor_first ? int64_t(d) : 0};
         if (m >= (uint64_t{1} << 31) || !in_domain(w)) return std::nullopt;
         return w;
     }},
    {"divisors in two lanes of one block", 0, false,
     [](std::mt19937_64& rng, int64_t run, int64_t L) -> std::optional<kernel_case> {
         // k = g * b * (b + 1) * t divides by d1 = g * (b + 1) and d2 = g * b, which are g
         // apart; t about c * g makes k / d^2 about c.
         const int64_t lane1 = int64_t(rng() % uint64_t(L / 2)), lane2 = lane1 + 1 + int64_t(rng() % uint64_t(L / 2));
         const int64_t at1 = lane1 * run + int64_t(rng() % uint64_t(run)), at2 = lane2 * run + int64_t(rng() % uint64_t(run));
         const auto g = uint64_t(at2 - at1);
         const uint64_t b = (uint64_t{1} << (21 + rng() % 8)) / g + rng() % 64;
         const uint64_t c = 1 + rng() % 3;
         const int k_bits = int(std::bit_width(g * b * (b + 1))) + int(std::bit_width(c * g));
         uint64_t t = c * g + g / 2 + rng() % (g / 2 + 1);
         if (k_bits > 53) t = (t >> (k_bits - 53) | 1) << (k_bits - 53);
         const uint64_t d1 = g * (b + 1);
         const int64_t hi = int64_t(d1) + STEPPING_HEAD + at1;
         if ((b + 1) * t >= (uint64_t{1} << 31) || std::bit_width(g * b * (b + 1)) + std::bit_width(t) > 63)
             return std::nullopt;
         const kernel_case w{g * b * (b + 1) * t, hi, first_block_top(hi) - one_block(rng, run, L) + 1, int64_t(d1)};
         if (!in_domain(w)) return std::nullopt;
         return w;
     }},
};

// Whether c changes over one of the runs of the window's first block of L runs.
bool has_changing_run(const kernel_case& w, int64_t L) {
    const int64_t top = first_block_top(w.hi), run = stepping_run_length(w.k, top, w.lo, int(L));
    for (int64_t j = 0; j < L && run > 0; ++j) {
        const auto first = uint64_t(top - j * run), last = first - uint64_t(run) + 1;
        if (w.k / first / (first - 1) != w.k / (last + 1) / last) return true;
    }
    return false;
}

// Every kind, with the layout of each kernel that runs here: its lanes make its blocks.
// The kernels it ran are listed as the test's property "kernels" and on its output.
TEST(DivisorStepping, HardWindowsAgreeWithIntegerArithmetic) {
    std::mt19937_64 rng(12);
    const std::vector<stepping_kernel> kernels = runnable_stepping_kernels();
    std::vector<int> layouts;
    for (const stepping_kernel& kernel : kernels)
        if (std::find(layouts.begin(), layouts.end(), kernel.lanes) == layouts.end()) layouts.push_back(kernel.lanes);
    for (const int lanes : layouts) {
        for (const case_kind& kind : KINDS) {
            int tested = 0, as_built = 0;
            for (int n = 0; n < CASES_PER_KIND; ++n) {
                const int64_t run = kind.run ? kind.run : random_run(rng);
                const std::optional<kernel_case> w = kind.make(rng, run, lanes);
                if (!w || stepping_run_length(w->k, first_block_top(w->hi), w->lo, lanes) != run) continue;
                const int64_t expected = integer_model(w->k, w->hi, w->lo);
                for (const stepping_kernel& kernel : kernels)
                    ASSERT_EQ(kernel.search(w->k, w->hi, w->lo), expected)
                        << kernel.name << ", " << kind.name << " (" << lanes << " lanes): k = " << w->k
                        << ", hi = " << w->hi << ", lo = " << w->lo;
                ++tested;
                as_built += (w->intended == 0 || expected == w->intended) &&
                            (!kind.c_changes || has_changing_run(*w, lanes));
            }
            // The generators must make what they say, or the kinds are not covered.
            EXPECT_GE(tested, CASES_PER_KIND / 2) << kind.name << " (" << lanes << " lanes)";
            EXPECT_GE(as_built, tested * 3 / 4) << kind.name << " (" << lanes << " lanes)";
        }
    }
    ::testing::Test::RecordProperty("kernels", runnable_kernel_names());
    std::cout << "stepping kernels run: " << runnable_kernel_names() << "\n";
}

// Windows of every size and place, most without a divisor, across several blocks and
// the stretches where the stepping gives way to division (large k / d^2).
TEST(DivisorStepping, RandomWindowsAgreeWithIntegerArithmetic) {
    std::mt19937_64 rng(14);
    for (int n = 0; n < CASES_PER_KIND; ++n) {
        const int bits = 36 + int(rng() % 26);
        const auto k = uint64_t(double(rng() >> (64 - bits)));
        const auto root = int64_t(integer_sqrt(k));
        const int64_t lo_min = lowest_kernel_candidate(k);
        if (root < lo_min) continue;
        const int64_t hi = root - int64_t(rng() % uint64_t(std::min<int64_t>(root - lo_min + 1, 1 << 20)));
        const int64_t lo = std::max(lo_min, hi - int64_t(rng() % 200000));
        const int64_t expected = integer_model(k, hi, lo);
        for (const stepping_kernel& kernel : runnable_stepping_kernels())
            ASSERT_EQ(kernel.search(k, hi, lo), expected)
                << kernel.name << ": k = " << k << ", hi = " << hi << ", lo = " << lo;
    }
}

}  // namespace
}  // namespace solver
