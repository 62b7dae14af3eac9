// The heaviest searches in full, against the literal search: some 5 * 10^8 candidates
// each, about two minutes in all; and the factor search on a million whole numbers
// whose factorisations are known by construction, against the literal test at the end
// that those factorisations give. Built only with SOLVER_LONG_TESTS=ON.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "divisor_search.h"
#include "fault_capture.h"
#include "integer_sqrt.h"

namespace solver {
namespace {

using testing::capture;
using testing::integer_sqrt;

class DivisorSearchLong : public testing::working_settings {};

// 2^60 - 14208 fails where the quotient reaches 2^31, at 2^29 - 1, after 5.4 * 10^8
// candidates; 786027904 * 1466769151 ends at 786027904 after 2.9 * 10^8.
const double HEAVY[] = {1152921504606832768.0, 1152921481412389504.0};

TEST_F(DivisorSearchLong, HeavySearchesEndWhereTheLiteralSearchEnds) {
    for (const arithmetic_mode mode : {arithmetic_mode::unit, arithmetic_mode::emulator}) {
        set_arithmetic_mode(mode);
        for (const double x : HEAVY) {
            const auto fast = capture([&] { return divisor_search(x); });
            const auto literal = capture([&] { return literal_divisor_search(x); });
            ASSERT_EQ(fast.value, literal.value) << x;
            ASSERT_EQ(fast.fault.has_value(), literal.fault.has_value()) << x;
            if (fast.fault) {
                EXPECT_EQ(fast.fault->error, literal.fault->error) << x;
                EXPECT_EQ(fast.fault->where, literal.fault->where) << x;
            }
        }
    }
}

// Primes of `bits` bits, each proven by trial division by every prime up to its root:
// the factors of the constructions, known without the factoring under test.
std::vector<uint64_t> trial_division_primes(int bits, size_t count, std::mt19937_64& rng) {
    EXPECT_LE(bits, 40);  // the primes below 2^20 decide every number below 2^40
    std::vector<uint64_t> small;  // the primes below 2^20, by a sieve
    std::vector<bool> composite(1 << 20);
    for (uint64_t v = 2; v < composite.size(); ++v)
        if (!composite[v]) {
            small.push_back(v);
            for (uint64_t m = v * v; m < composite.size(); m += v) composite[m] = true;
        }
    std::vector<uint64_t> primes;
    while (primes.size() < count) {
        const uint64_t v = (uint64_t{1} << (bits - 1)) | (rng() >> (65 - bits)) | 1;
        bool prime = true;
        for (const uint64_t p : small) {
            if (p * p > v) break;
            if (v % p == 0) prime = false;
            if (!prime) break;
        }
        if (prime) primes.push_back(v);
    }
    return primes;
}

struct known_number {
    uint64_t k;
    std::vector<uint64_t> primes;  // with repetition
};

// The largest divisor of k in [lo, hi] from its known primes, or lo - 1: every divisor
// built, none skipped.
int64_t largest_known_divisor(const known_number& n, int64_t lo, int64_t hi) {
    std::vector<uint64_t> divisors{1};
    std::vector<uint64_t> primes = n.primes;
    std::sort(primes.begin(), primes.end());
    for (size_t j = 0; j < primes.size();) {
        size_t e = 0;
        while (j + e < primes.size() && primes[j + e] == primes[j]) ++e;
        const size_t before = divisors.size();
        uint64_t power = 1;
        for (size_t r = 1; r <= e; ++r) {
            power *= primes[j];
            for (size_t d = 0; d < before; ++d) divisors.push_back(divisors[d] * power);
        }
        j += e;
    }
    int64_t best = lo - 1;
    for (const uint64_t d : divisors)
        if (int64_t(d) >= lo && int64_t(d) <= hi) best = std::max(best, int64_t(d));
    return best;
}

// A million whole numbers below 2^62 that are doubles' values, in six classes: the
// hardest semiprimes a double holds (both factors near 2^26.5, times a power of two up
// to 2^62), prime squares, powers of two times primes up to 2^53, smooth numbers with
// many divisors, products whose quotient meets 2^31 next to their divisor (p * q * 2^j
// with p near 2^31 and q * 2^j within 64 of 2^31), and neighbours of 2^62.
std::vector<known_number> known_numbers(size_t count) {
    std::mt19937_64 rng(20270101);
    const std::vector<uint64_t> p27 = trial_division_primes(27, 4000, rng), p31 = trial_division_primes(31, 4000, rng);
    std::vector<uint64_t> p53_pool = trial_division_primes(40, 2000, rng);
    auto pick = [&](const std::vector<uint64_t>& pool) { return pool[rng() % pool.size()]; };
    std::vector<known_number> out;
    while (out.size() < count) {
        known_number n;
        switch (out.size() % 6) {
            case 0: {
                const uint64_t p = pick(p27), q = pick(p27);
                n = {p * q, {p, q}};
                for (int j = int(rng() % 10); j > 0 && n.k < (uint64_t{1} << 61); --j) {
                    n.k *= 2;
                    n.primes.push_back(2);
                }
                break;
            }
            case 1: {
                const uint64_t p = rng() % 2 ? pick(p27) : pick(p31);
                n = {p * p, {p, p}};
                break;
            }
            case 2: {
                const uint64_t p = rng() % 2 ? pick(p31) : pick(p53_pool);
                n = {p, {p}};
                for (int j = int(rng() % 31); j > 0 && n.k < (uint64_t{1} << 61); --j) {
                    n.k *= 2;
                    n.primes.push_back(2);
                }
                break;
            }
            case 3: {
                static constexpr uint64_t SMALL[] = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47};
                n = {1, {}};
                for (;;) {
                    const uint64_t p = SMALL[rng() % std::size(SMALL)];
                    if (n.k > ((uint64_t{1} << 53) - 1) / p) break;
                    n.k *= p;
                    n.primes.push_back(p);
                }
                break;
            }
            case 4: {
                const uint64_t p = pick(p31);
                const int j = 10 + int(rng() % 12);
                const uint64_t target = (uint64_t{1} << 31) + (rng() % 129) - 64;
                uint64_t q = target >> j;  // the prime at or above q whose q * 2^j stays near 2^31
                auto prime = [](uint64_t v) {
                    if (v < 2) return false;
                    for (uint64_t d = 2; d * d <= v; ++d)
                        if (v % d == 0) return false;
                    return true;
                };
                while (!prime(q)) ++q;
                n = {p * q << j, {p, q}};
                for (int r = 0; r < j; ++r) n.primes.push_back(2);
                break;
            }
            default: {  // near 2^62: 2^9 times an odd product of known primes
                const uint64_t p = pick(p27);
                uint64_t m = p;
                n.primes = {p};
                while (m < (uint64_t{1} << 50)) {
                    const uint64_t q = 3 + 2 * (rng() % 5);  // 3, 5, 7, 9 = 3 * 3, 11
                    if (q == 9) {
                        m *= 9;
                        n.primes.push_back(3);
                        n.primes.push_back(3);
                    } else {
                        m *= q;
                        n.primes.push_back(q);
                    }
                }
                if (m >= (uint64_t{1} << 53)) continue;
                int j = 0;
                while ((m << (j + 1)) < (uint64_t{1} << 62)) ++j;
                n.k = m << j;
                for (int r = 0; r < j; ++r) n.primes.push_back(2);
                break;
            }
        }
        if (n.k >= 4 && n.k < (uint64_t{1} << 62) && uint64_t(double(n.k)) == n.k) out.push_back(std::move(n));
    }
    return out;
}

struct search_result {
    int32_t divisor;
    uint16_t error;
    failing_point where;
    uint64_t candidates;
    friend bool operator==(const search_result&, const search_result&) = default;
};

TEST_F(DivisorSearchLong, FactorSearchEndsWhereTheKnownFactorisationSays) {
    const std::vector<known_number> numbers = known_numbers(1000000);
    for (const arithmetic_mode mode : {arithmetic_mode::unit, arithmetic_mode::emulator}) {
        set_arithmetic_mode(mode);
        for (const known_number& n : numbers) {
            const double x = double(n.k);
            const ext80 xe = ext_from_double(x);
            const int64_t start = int64_t(integer_sqrt(n.k));
            const int64_t lo = lowest_fitting_candidate(n.k);
            int64_t end = lo - 1 > start ? start : largest_known_divisor(n, lo, start);
            // The literal model at that end: the test that ends the search there, with
            // its trap and location when it traps.
            const auto at_end = capture([&] { return candidate_ends_search(xe, int32_t(end)); });
            ASSERT_TRUE(!at_end.value || *at_end.value) << n.k << ": the literal test does not end at " << end;
            const search_result expected{at_end.value ? int32_t(end) : 0, at_end.fault ? at_end.fault->error : uint16_t(0),
                                         at_end.fault ? at_end.fault->where : failing_point::derive_stack_check,
                                         uint64_t(start - end + 1)};
            candidates_passed = 0;
            const auto fast = capture([&] { return divisor_search(x); });
            const search_result got{fast.value.value_or(0), fast.fault ? fast.fault->error : uint16_t(0),
                                    fast.fault ? fast.fault->where : failing_point::derive_stack_check, candidates_passed};
            ASSERT_EQ(got, expected) << "x = " << n.k;
            ext_clear_flags();
        }
    }
}

}  // namespace
}  // namespace solver
