// derive against an independent model of its arithmetic for whole arguments: the
// divisor found by exact integer search, the candidates that every call passes, and
// the product rule with every rounding written out on exact 128-bit integers (a
// product or sum rounded to a 64-bit significand, the result then to a double's 53
// bits).

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <random>

#include "derive.h"
#include "divisor_search.h"
#include "fault_capture.h"
#include "integer_sqrt.h"
#include "main_flow.h"

namespace solver {
namespace {

using testing::integer_sqrt;
using u128 = unsigned __int128;

// v rounded to `bits` significant bits, to nearest with ties to even.
u128 round_to_bits(u128 v, int bits) {
    int length = 0;
    for (u128 t = v; t; t >>= 1) ++length;
    if (length <= bits) return v;
    const int drop = length - bits;
    const u128 kept = v >> drop, rest = v & ((u128{1} << drop) - 1), half = u128{1} << (drop - 1);
    const u128 up = rest > half || (rest == half && (kept & 1)) ? 1 : 0;
    return (kept + up) << drop;
}

// derive(x) for a whole x below 2^62 whose search finds its divisor (or none below 2^31);
// `sum` receives the exact sum of the two rounded products, when there are any, and
// `candidates` gains what the searches of every call of the recursion pass.
u128 model(uint64_t x, uint64_t& candidates, u128* sum = nullptr) {
    uint64_t d = 1;
    for (uint64_t i = integer_sqrt(x); i >= 2; --i) {
        if (x % i == 0) {
            d = i;
            break;
        }
    }
    candidates += integer_sqrt(x) - d + 1;
    if (d == 1) return 1;
    const uint64_t q = x / d;
    const u128 p1 = round_to_bits(model(q, candidates) * d, 64);  // kept in the working format
    const u128 p2 = round_to_bits(model(d, candidates) * q, 64);
    if (sum) *sum = p1 + p2;
    return round_to_bits(round_to_bits(p1 + p2, 64), 53);  // the sum, then the stored double
}

TEST(DeriveModel, ProductRuleRoundsTwiceAboveTwoToTheSixtyFour) {
    ext_init();
    std::mt19937_64 rng(5);
    int above_2_64 = 0, double_rounding_mattered = 0;
    for (int n = 0; n < 20000; ++n) {
        // x = (a * 2^s) * ((a + c) * 2^s): a double, with a divisor just below its root.
        const int s = int(rng() % 9);
        const uint64_t a = (rng() >> (64 - 1 - int(rng() % 26))) | 1;
        const uint64_t c = rng() % 16;
        if (a * (a + c) >= (uint64_t{1} << std::min(53, 62 - 2 * s))) continue;  // a double below 2^62
        const uint64_t x = (a * (a + c)) << (2 * s);
        if (x < 4) continue;
        u128 sum = 0;
        uint64_t candidates = 0;
        const u128 expected = model(x, candidates, &sum);
        const uint64_t before = candidates_passed;
        const auto r = testing::capture([&] { return derive(double(x), MAIN_FLOW_STACK_FREE_AT_DERIVE); });
        ASSERT_TRUE(r.value) << x;
        ASSERT_TRUE(u128(*r.value) == expected) << x << " gave " << *r.value;
        // Every call counted, those of a value that recurs in the tree included.
        ASSERT_EQ(candidates_passed - before, candidates) << x;
        if (sum >> 64) ++above_2_64;
        if (round_to_bits(sum, 53) != expected) ++double_rounding_mattered;
    }
    EXPECT_GT(above_2_64, 100);
    EXPECT_GT(double_rounding_mattered, 0) << "no case where rounding once would differ";
}

}  // namespace
}  // namespace solver
