#include "divisor_search.h"

#include <gtest/gtest.h>

#include <random>

#include "fault_capture.h"
#include "integer_sqrt.h"

namespace solver {
namespace {

using testing::capture;
using testing::integer_sqrt;

class DivisorSearchTest : public testing::working_settings {};

// Where the descent ends for a whole x in [1, 2^62), by exact integer arithmetic: the
// first i from isqrt(x) down at which x / i >= 2^31 (a trap, returned as 0), or that
// divides x, or 1.
int64_t integer_model(uint64_t x) {
    for (uint64_t i = integer_sqrt(x); i >= 1; --i) {
        if (x / i >= (uint64_t{1} << 31)) return 0;
        if (x % i == 0 || i < 2) return int64_t(i);
    }
    return 1;
}

// Whole doubles whose descents are short: a product of a factor near the square root,
// or a value so large that the quotients reach 2^31 within a few thousand candidates.
std::vector<uint64_t> short_search_arguments(int count) {
    std::mt19937_64 rng(20261222);
    std::vector<uint64_t> xs;
    while (int(xs.size()) < count) {
        uint64_t x;
        if (rng() % 2) {  // below 2^53, a factor just below the root
            const int bits = 2 + int(rng() % 52);
            const uint64_t a = (rng() >> (64 - bits / 2)) | 2;
            x = a * (a + rng() % 64);
        } else {  // just below 2^62, where isqrt(x) - x / 2^31 is about offset / 2^32
            const uint64_t offset = rng() >> (64 - (20 + int(rng() % 27)));
            x = uint64_t(double((uint64_t{1} << 62) - 1 - offset));
        }
        if (x >= 1 && x < (uint64_t{1} << 62) && uint64_t(double(x)) == x) xs.push_back(x);
    }
    return xs;
}

TEST_F(DivisorSearchTest, LiteralSearchMatchesIntegerArithmeticForWholeNumbers) {
    for (const arithmetic_mode mode : {arithmetic_mode::unit, arithmetic_mode::emulator}) {
        set_arithmetic_mode(mode);
        for (const uint64_t x : short_search_arguments(3000)) {
            const int64_t expected = integer_model(x);
            const auto r = capture([&] { return literal_divisor_search(double(x)); });
            if (expected == 0) {
                ASSERT_TRUE(r.fault) << x;
                EXPECT_EQ(r.fault->error, mode == arithmetic_mode::unit ? 207 : 205) << x;
            } else {
                ASSERT_TRUE(r.value) << x;
                EXPECT_EQ(*r.value, expected) << x;
            }
        }
    }
}

}  // namespace
}  // namespace solver
