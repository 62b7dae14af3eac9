// The generator's fast model of the task solved in doubles against the literal one
// (double_solution.h): the same value or exception and the same candidates left, on
// the double class's draws, whole numbers on both sides of 2^53, semiprimes, primes
// near 2^31 and their multiples near 2^62, and budgets that end at every point of a
// search.

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "generate/double_model.h"
#include "generate/double_solution.h"
#include "generate/primes.h"
#include "test_scale.h"

namespace organiser {
namespace {

struct outcome {
    enum { value, no_answer, over_budget } end;
    uint64_t bits;  // the value's encoding
    uint64_t left;  // the candidates left after it
    friend bool operator==(const outcome&, const outcome&) = default;
};

template <class Derive>
outcome run(Derive derive, double x, uint64_t budget) {
    uint64_t left = budget;
    try {
        const double y = derive(x, left);
        uint64_t bits;
        std::memcpy(&bits, &y, sizeof bits);
        return {outcome::value, bits, left};
    } catch (const double_solution::no_answer&) {
        return {outcome::no_answer, 0, left};
    } catch (const double_solution::over_budget&) {
        return {outcome::over_budget, 0, left};
    }
}

outcome literal(double x, uint64_t budget) { return run(double_solution::derive, x, budget); }
outcome fast(double x, uint64_t budget) { return run(double_model::derive, x, budget); }

// Compares both at `budget`; returns the literal outcome.
outcome expect_same(double x, uint64_t budget) {
    const outcome l = literal(x, budget), f = fast(x, budget);
    EXPECT_EQ(l, f) << "x = " << x << ", budget " << budget << ": literal end " << int(l.end) << " left " << l.left
                    << ", model end " << int(f.end) << " left " << f.left;
    return l;
}

// The budget of the generator's trial runs, and one that the long searches pass.
constexpr uint64_t TRIAL_BUDGET = 50000000;
constexpr uint64_t SHORT_BUDGET = 500000;

// The double class's draw: an odd product of primes up to 47, shifted to `bits` bits.
double double_class_draw(std::mt19937_64& g) {
    static constexpr uint64_t ODD_PRIMES[] = {3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47};
    const int bits = 41 + int(g() % 22);
    uint64_t m = 1;
    for (;;) {
        const uint64_t p = ODD_PRIMES[g() % std::size(ODD_PRIMES)];
        if (int(std::bit_width(m * p)) > std::min(bits, 53)) break;
        m *= p;
    }
    return double(m << (bits - std::bit_width(m)));
}

TEST(DoubleModel, AgreesOnTheDoubleClassDraws) {
    std::mt19937_64 g(30);
    for (uint64_t k = 0; k < solver::testing::scaled(3000); ++k) expect_same(double_class_draw(g), TRIAL_BUDGET);
}

// Whole numbers of 2 to 62 bits, a few ulps from a drawn one too, and non-whole ones.
TEST(DoubleModel, AgreesOnWholeNumbersBelowAndAbove2To53) {
    std::mt19937_64 g(53);
    for (uint64_t k = 0; k < solver::testing::scaled(600); ++k) {
        const int bits = 2 + int(g() % 61);
        const double x = double((g() >> (64 - bits)) | (uint64_t{1} << (bits - 1)));
        expect_same(x, SHORT_BUDGET);
        expect_same(std::nextafter(x, 0.0), SHORT_BUDGET);
        expect_same(std::nextafter(x, 1e300), SHORT_BUDGET);
        if (bits < 40) expect_same(x + 0.25, SHORT_BUDGET);
    }
    for (const double x : {-4.0, -0.0, 0.0, 0.5, 1.0, 3.99, 4.0, 1048575.0, 1048576.0, 1048577.0,
                           9007199254740991.0, 9007199254740992.0, 9007199254740994.0, 4611686018427385856.0,
                           4611686018427387392.0, 4611686018427387904.0, 1e300, std::nan("")})
        expect_same(x, SHORT_BUDGET);
}

// p q with primes near each other (a short search, to p) and apart (a long one), below
// and above 2^53; primes near 2^31, and times powers of two up to 2^62.
TEST(DoubleModel, AgreesOnSemiprimesAndPrimesNear2To31) {
    std::mt19937_64 g(31);
    for (uint64_t k = 0; k < solver::testing::scaled(400); ++k) {
        const int bits = 11 + int(g() % 20);  // p of 11 to 30 bits
        const uint64_t p = prime_at_or_above((g() >> (64 - bits)) | (uint64_t{1} << (bits - 1)));
        const uint64_t near = prime_at_or_above(p + 1 + g() % 2000);
        const uint64_t apart = prime_at_or_above(p + (p >> (g() % 8)));
        if (near != 0 && near < (uint64_t{1} << 31)) expect_same(double(p * near), TRIAL_BUDGET);
        if (apart != 0 && apart < (uint64_t{1} << 31)) expect_same(double(p * apart), SHORT_BUDGET);
    }
    for (uint64_t k = 0; k < solver::testing::scaled(200); ++k) {
        const uint64_t r = prime_at_or_below((uint64_t{1} << 31) - 1 - g() % (uint64_t{1} << 24));
        expect_same(double(r), TRIAL_BUDGET);
        expect_same(double(r << (1 + g() % 31)), SHORT_BUDGET);
    }
}

// Every budget from 0 up to a few thousand, where the first search and the first of
// the recursion end (x = a b with b just above a, shifted into each region of the
// model), and budgets spread over the rest of the run.
TEST(DoubleModel, AgreesOnEveryBudget) {
    std::mt19937_64 g(62);
    constexpr uint64_t EVERY_UP_TO = 2000;
    for (uint64_t k = 0; k < solver::testing::scaled(60); ++k) {
        const uint64_t a = 1024 + g() % 15000, b = a + g() % 64;
        const int shift = k % 3 == 0 ? 0 : k % 3 == 1 ? 20 + int(g() % 5) : 27 + int(g() % 5);
        const double x = k % 5 == 4 ? double_class_draw(g) : double((a * b) << shift);
        const outcome whole = literal(x, TRIAL_BUDGET);
        const uint64_t count = TRIAL_BUDGET - whole.left;
        for (uint64_t budget = 0; budget <= std::min(count, EVERY_UP_TO) + 1; ++budget) expect_same(x, budget);
        if (count > 3000000) continue;
        for (int r = 0; r < 12; ++r) expect_same(x, g() % (count + 2));
        expect_same(x, count - 1);
        expect_same(x, count);
    }
}

// The answer lines of whole tests, n applications included.
TEST(DoubleModel, AnswersTestsAsTheLiteralModel) {
    std::mt19937_64 g(3);
    for (uint64_t k = 0; k < solver::testing::scaled(300); ++k) {
        const uint64_t x = (g() >> (2 + g() % 40)) | 4;
        const std::string test = std::to_string(x) + " " + std::to_string(1 + g() % 3) + "\n";
        std::string literal_answer, model_answer;
        try {
            literal_answer = double_solution::answer_to(test, SHORT_BUDGET);
        } catch (const double_solution::over_budget&) {
            literal_answer = "over budget";
        }
        try {
            model_answer = double_model::answer_to(test, SHORT_BUDGET);
        } catch (const double_solution::over_budget&) {
            model_answer = "over budget";
        }
        EXPECT_EQ(literal_answer, model_answer) << test;
    }
}

}  // namespace
}  // namespace organiser
