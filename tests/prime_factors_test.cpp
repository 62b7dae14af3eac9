// The factoring of the divisor search: the primality test against a sieve and on the
// strong pseudoprimes that fool small base sets, the factorisation and its check, the
// divisors in a window against a walk over every candidate, and the wide product.

#include "prime_factors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "test_scale.h"
#include "wide_product.h"

namespace solver {
namespace {

using testing::scaled;

std::vector<bool> sieve(uint64_t below) {
    std::vector<bool> prime(below, true);
    prime[0] = prime[1] = false;
    for (uint64_t p = 2; p * p < below; ++p)
        if (prime[p])
            for (uint64_t m = p * p; m < below; m += p) prime[m] = false;
    return prime;
}

TEST(PrimeFactors, IsPrimeAgreesWithASieve) {
    const uint64_t below = uint64_t{1} << (SOLVER_TEST_SCALE < 100 ? 18 : 22);
    const std::vector<bool> prime = sieve(below);
    for (uint64_t n = 0; n < below; ++n) ASSERT_EQ(is_prime(n), prime[n]) << n;
}

// Composites that pass the Miller-Rabin rounds of the bases named: the least strong
// pseudoprime to the bases 2, 3, ..., p for the primes p up to 23, others to base 2
// alone, and the least one to 2, 7 and 61, the bases that is_prime takes below it.
// Each passes those rounds (the rounds are right) and is_prime still rejects it (its
// bases are enough, and its switch from one set to the other lies right).
TEST(PrimeFactors, StrongPseudoprimesToSmallBasesAreComposite) {
    const struct {
        uint64_t n;
        std::vector<uint64_t> bases;
    } PSEUDOPRIMES[] = {
        {2047, {2}},
        {3277, {2}},
        {4033, {2}},
        {4681, {2}},
        {8321, {2}},
        {1373653, {2, 3}},
        {25326001, {2, 3, 5}},
        {3215031751, {2, 3, 5, 7}},
        {4759123141, {2, 7, 61}},
        {2152302898747, {2, 3, 5, 7, 11}},
        {3474749660383, {2, 3, 5, 7, 11, 13}},
        {341550071728321, {2, 3, 5, 7, 11, 13, 17}},
        {3825123056546413051, {2, 3, 5, 7, 11, 13, 17, 19, 23}},
    };
    for (const auto& c : PSEUDOPRIMES) {
        for (const uint64_t a : c.bases) EXPECT_TRUE(strong_probable_prime(c.n, a)) << c.n << " base " << a;
        EXPECT_FALSE(is_prime(c.n)) << c.n;
    }
    // Around the switch between the base sets, against trial division.
    const auto by_trial_division = [](uint64_t v) {
        for (uint64_t d = 2; d * d <= v; ++d)
            if (v % d == 0) return false;
        return v >= 2;
    };
    for (uint64_t v = 4759123141 - 500; v < 4759123141 + 500; ++v) ASSERT_EQ(is_prime(v), by_trial_division(v)) << v;
    // Just below 2^62, the top of the domain: every number factored completely.
    for (uint64_t v = FACTORED_BELOW - 200; v < FACTORED_BELOW; ++v) ASSERT_TRUE(is_factorisation_of(factor(v), v)) << v;
    // And its factors are found: 3825123056546413051 = 149491 * 747451 * 34233211.
    const factorisation f = factor(3825123056546413051u);
    ASSERT_EQ(f.count, 3u);
    uint64_t smallest = UINT64_MAX;
    for (uint32_t j = 0; j < f.count; ++j) smallest = std::min(smallest, f.factors[j].prime);
    EXPECT_EQ(smallest, 149491u);
    EXPECT_TRUE(is_factorisation_of(f, 3825123056546413051u));
}

// Primes and products across the range: the factorisation multiplies back, each of
// its primes is prime by trial division where that is cheap, and the check accepts it.
TEST(PrimeFactors, FactorisationsMultiplyBackAndPassTheirCheck) {
    std::mt19937_64 rng(31);
    const std::vector<bool> small = sieve(1 << 20);
    auto random_prime = [&](int bits) {
        for (;;) {
            const uint64_t v = (rng() >> (64 - bits)) | (uint64_t{1} << (bits - 1)) | 1;
            if (is_prime(v)) return v;
        }
    };
    for (uint64_t n = 0; n < scaled(20000); ++n) {
        uint64_t k;
        switch (n % 5) {
            case 0: k = random_prime(31) * random_prime(31); break;     // both factors near 2^31
            case 1: { const uint64_t p = random_prime(31); k = p * p; break; }  // a prime square
            case 2: k = random_prime(2 + int(rng() % 52)) << (rng() % 8); break;  // a prime times a power of two
            case 3: {  // smooth: many small primes
                k = 1;
                while (k < (uint64_t{1} << 50)) k *= 2 + rng() % 40;
                break;
            }
            default: k = (rng() >> 2) | 1; break;  // anything below 2^62
        }
        if (k == 0 || k >= FACTORED_BELOW) continue;
        const factorisation f = factor(k);
        ASSERT_TRUE(is_factorisation_of(f, k)) << k;
        uint64_t product = 1;
        for (uint32_t j = 0; j < f.count; ++j) {
            const prime_power& pp = f.factors[j];
            if (pp.prime < small.size()) {
                ASSERT_TRUE(small[pp.prime]) << k << ": " << pp.prime;
            }
            for (uint32_t e = 0; e < pp.exponent; ++e) product *= pp.prime;
        }
        ASSERT_EQ(product, k);
    }
}

// The check refuses every kind of wrong factorisation.
TEST(PrimeFactors, CheckRefusesWrongFactorisations) {
    const uint64_t k = 2 * 2 * 3 * 1000003ull * 1000033ull;
    const factorisation right = factor(k);
    ASSERT_TRUE(is_factorisation_of(right, k));
    auto changed = [&](auto change) {
        factorisation f = right;
        change(f);
        return f;
    };
    const factorisation WRONG[] = {
        {},                                                                      // nothing
        changed([](factorisation& f) { --f.count; }),                           // a prime missing
        changed([](factorisation& f) { ++f.factors[0].exponent; }),             // an exponent too high
        changed([](factorisation& f) { f.factors[f.count++] = {7, 1}; }),       // a prime too many
        changed([](factorisation& f) { f.factors[f.count++] = {1, 5}; }),       // 1 is no prime
        changed([](factorisation& f) { f.count = 17; }),                        // beyond the table
        changed([](factorisation& f) { f.count = UINT32_MAX; }),
    };
    for (const factorisation& f : WRONG) EXPECT_FALSE(is_factorisation_of(f, k));
    // Composites in place of primes, with the right product: 1000003 * 1000033 as one
    // "prime", and 4 as one.
    factorisation merged;
    merged.factors[0] = {4, 1};
    merged.factors[1] = {3, 1};
    merged.factors[2] = {1000003ull * 1000033ull, 1};
    merged.count = 3;
    EXPECT_FALSE(is_factorisation_of(merged, k));
    merged.factors[0] = {2, 2};
    EXPECT_FALSE(is_factorisation_of(merged, k));
    // A prime at or above 2^62, and an exponent that overflows the product.
    factorisation big;
    big.factors[0] = {FACTORED_BELOW + 1, 1};
    big.count = 1;
    EXPECT_FALSE(is_factorisation_of(big, 1));
    big.factors[0] = {2, 200};
    EXPECT_FALSE(is_factorisation_of(big, uint64_t{1} << 61));
    // The same prime twice is the same product: accepted, and its divisors are right.
    factorisation twice;
    twice.factors[0] = {2, 1};
    twice.factors[1] = {2, 2};
    twice.factors[2] = {3, 1};
    twice.count = 3;
    EXPECT_TRUE(is_factorisation_of(twice, 24));
    EXPECT_EQ(largest_divisor_in(twice, 24, 5, 7), 6);
}

// largest_divisor_in against every candidate of the window, on windows where the
// answer is often just inside or just outside.
TEST(PrimeFactors, LargestDivisorInAWindowAgreesWithTrialDivision) {
    std::mt19937_64 rng(32);
    for (uint64_t n = 0; n < scaled(100000); ++n) {
        const uint64_t k = 1 + (rng() >> (2 + rng() % 60));
        const factorisation f = factor(k);
        const int64_t hi = 1 + int64_t(rng() % std::min<uint64_t>(k, uint64_t{1} << 31));
        const int64_t lo = std::max<int64_t>(1, hi - int64_t(rng() % 300));
        int64_t expected = lo - 1;
        for (int64_t i = hi; i >= lo; --i)
            if (k % uint64_t(i) == 0) {
                expected = i;
                break;
            }
        ASSERT_EQ(largest_divisor_in(f, k, lo, hi), expected) << k << " [" << lo << ", " << hi << "]";
    }
    // A smooth number with thousands of divisors, the window from its square root down.
    const uint64_t smooth = 963761198400ull;  // 2^6 3^4 5^2 7 11 13 17 19 23: 6720 divisors
    const int64_t root = 981713;              // 981713^2 <= smooth < 981714^2
    ASSERT_TRUE(uint64_t(root) * uint64_t(root) <= smooth && uint64_t(root + 1) * uint64_t(root + 1) > smooth);
    int64_t expected = root;
    while (smooth % uint64_t(expected) != 0) --expected;
    EXPECT_EQ(largest_divisor_in(factor(smooth), smooth, 2, root), expected);
}

TEST(WideProduct, PortableProductAgreesWithTheBuiltInOne) {
    std::mt19937_64 rng(33);
    const uint64_t EDGES[] = {0, 1, 2, 0xFFFFFFFFu, 0x100000000u, UINT64_MAX, UINT64_MAX - 1, uint64_t{1} << 63};
    for (const uint64_t a : EDGES)
        for (const uint64_t b : EDGES) ASSERT_EQ(wide_product_portable(a, b), wide_product(a, b)) << a << " " << b;
    for (uint64_t n = 0; n < scaled(1000000); ++n) {
        const uint64_t a = rng() >> (rng() % 64), b = rng() >> (rng() % 64);
        ASSERT_EQ(wide_product_portable(a, b), wide_product(a, b)) << a << " " << b;
    }
    if (!WIDE_PRODUCT_BUILT_IN) GTEST_SKIP() << "no 128-bit integers here: the portable product compared with itself";
}

}  // namespace
}  // namespace solver
