// The production divisor search against the literal one, step by step in the working
// format, over arguments built to stress the exactness argument of the fast path.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "divisor_search.h"
#include "fault_capture.h"
#include "integer_sqrt.h"
#include "test_scale.h"

namespace solver {
namespace {

using testing::capture;
using testing::integer_sqrt;
using testing::scaled;

class DivisorSearchDifferential : public testing::working_settings {};

constexpr double TWO_TO_62 = 4611686018427387904.0;
const double TOLERANCE = ext_to_double(divisor_tolerance());  // 0.00005 as a double, just below the 80-bit one

// The literal descent over the candidates hi..lo of a whole k: the first that ends it,
// or lo - 1.
int64_t literal_window(uint64_t k, int64_t hi, int64_t lo) {
    const ext80 x = ext_from_double(double(k));
    for (int64_t i = hi; i >= lo; --i)
        if (candidate_ends_search(x, int32_t(i))) return i;
    return lo - 1;
}

// The largest divisor in a window, from the factorisation, against the literal
// candidate test over the window, on windows anywhere between the lowest candidate
// whose quotient fits and the square root.
TEST_F(DivisorSearchDifferential, FactoredWindowsAgreeWithTheLiteralCandidateTest) {
    std::mt19937_64 rng(7);
    for (uint64_t n = 0; n < scaled(300000); ++n) {
        const int bits = 3 + int(rng() % 60);  // k below 2^62
        uint64_t k = uint64_t(double(rng() >> (64 - bits)));  // a double's value
        if (k < 4 || k >= (uint64_t{1} << 62)) continue;
        const int64_t root = int64_t(integer_sqrt(k));
        const int64_t lo_min = lowest_fitting_candidate(k);
        if (root < lo_min) continue;
        int64_t hi = lo_min + int64_t(rng() % uint64_t(root - lo_min + 1));
        const int64_t length = 1 + int64_t(rng() % 40);
        if (n % 3 == 0 && bits <= 53) {  // put a divisor into the window
            const int64_t d = std::max<int64_t>(lo_min, hi - int64_t(rng() % uint64_t(length)));
            k = k / uint64_t(d) * uint64_t(d);
            if (k < 4 || lowest_fitting_candidate(k) > lo_min || int64_t(integer_sqrt(k)) < hi) continue;
        }
        const int64_t lo = std::max(lo_min, hi - length + 1);
        ASSERT_EQ(largest_divisor_in(factor(k), k, lo, hi), literal_window(k, hi, lo)) << k << " " << hi << " " << lo;
    }
}

struct search_outcome {
    int32_t divisor;
    uint16_t error;
    failing_point where;
    friend bool operator==(const search_outcome&, const search_outcome&) = default;
};

template <class F>
search_outcome outcome_of(F&& search) {
    const auto r = capture(search);
    if (r.value) return {*r.value, 0, failing_point::derive_stack_check};
    return {0, r.fault->error, r.fault->where};
}

// Arguments whose literal descents are short, since the literal search costs some
// 20 ns a candidate: a divisor close to the square root, a quotient that reaches
// 2^31 within a few thousand candidates, or a value small enough for a full descent.
std::vector<double> stressing_arguments() {
    std::mt19937_64 rng(20261222);
    std::vector<double> xs;
    auto uniform = [&](uint64_t below) { return below ? rng() % below : 0; };
    auto random_bits = [&](int bits) { return bits > 0 ? rng() >> (64 - bits) : 0; };

    // Products a * b, b just above a, in every magnitude band up to 2^53, and the
    // same plus a fraction within the tolerance: both end at the same divisor.
    for (uint64_t n = 0; n < scaled(200000); ++n) {
        const uint64_t a = random_bits(1 + int(uniform(26))) | 2;
        const double k = double(a * (a + uniform(40)));
        xs.push_back(k);
        const double within[] = {TOLERANCE, TOLERANCE * 0.999, 1e-9, 1e-5};
        const double x = k + within[uniform(4)];
        if (x - k <= TOLERANCE) xs.push_back(x);  // the sum may round beyond it
    }
    // Small values of every kind, whole or not, whose full descent is cheap: the
    // fraction beyond the tolerance, just below a whole number, or a whole prime.
    for (uint64_t n = 0; n < scaled(50000); ++n) xs.push_back(double(2 + uniform(20000)));
    for (uint64_t n = 0; n < scaled(8000); ++n) {
        const double k = double(n % 3 ? (1u << 20) + uniform(3u << 20) : 1 + uniform(1u << 20));
        const double beyond[] = {0.5, 0.99999, TOLERANCE * 1.001, 1e-4, 0.25};
        xs.push_back(k + beyond[uniform(5)]);
        xs.push_back(k - beyond[uniform(5)]);
    }
    // The tolerance edge itself: k + f for f on both sides of DIVISOR_TOLERANCE, at
    // the granularities from 2^-52 (x near 1) to 2^-30 (x near 2^22).
    for (uint64_t n = 0; n < scaled(10000); ++n) {
        double x = double(1 + uniform(1u << (1 + uniform(22)))) + TOLERANCE;
        for (int step = int(uniform(4)); step > 0; --step) x = std::nextafter(x, INFINITY);
        for (int step = int(uniform(4)); step > 0; --step) x = std::nextafter(x, 0.0);
        xs.push_back(x);
    }
    // Perfect squares and their whole neighbours below, which end at once; above a
    // square only for small roots, where a prime costs little.
    for (uint64_t n = 0; n < scaled(100000); ++n) {
        const uint64_t c = 2 + random_bits(1 + int(uniform(26)));
        xs.push_back(double(c * c));
        xs.push_back(double(c * c - 1));
        xs.push_back(double(c * (c - 1)));
        if (c < 2048) {
            xs.push_back(double(c * c + 1));
            xs.push_back(std::nextafter(double(c * c), 0.0));
            xs.push_back(std::nextafter(double(c * c), INFINITY));
        }
    }
    // Squares above 2^53 that are doubles: c = c' * 2^j with c'^2 below 2^53.
    for (uint64_t n = 0; n < scaled(60000); ++n) {
        const uint64_t c = (2 + random_bits(26)) << uniform(6);
        if (c < (uint64_t{1} << 31)) xs.push_back(double(c * c));
    }
    // Just below 2^62, where the quotients reach 2^31 after about offset / 2^32
    // candidates: searches that fail, and some that find a divisor first.
    for (uint64_t n = 0; n < scaled(250000); ++n) {
        const double x = double((uint64_t{1} << 62) - random_bits(10 + int(uniform(33))));
        if (x < TWO_TO_62) xs.push_back(x);
    }
    xs.push_back(TWO_TO_62);
    xs.push_back(std::nextafter(TWO_TO_62, 0.0));
    // Searches that end some tens to hundreds of candidates below the start: d * m
    // with d that far below the root.
    for (uint64_t n = 0; n < scaled(4000); ++n) {
        const uint64_t d = (uint64_t{1} << (12 + uniform(14))) + random_bits(12);
        const uint64_t root = d + 60 + uniform(n % 2 ? 8 : 400);
        xs.push_back(double(d * (root * root / d + uniform(3))));
    }
    // Searches that end a few thousand candidates down, at a divisor
    // or at 1: products a * b with b - a up to 10^4, and whole numbers below 2^24.
    for (uint64_t n = 0; n < scaled(10000); ++n) {
        const uint64_t a = (random_bits(1 + int(uniform(26))) | 2) + 64;
        xs.push_back(double(a * (a + 128 + uniform(10000))));
        xs.push_back(double(1 + random_bits(1 + int(uniform(24)))));
    }
    // Searches that end at the candidate where the quotient reaches 2^31, which lies
    // some 2^-32 of the distance to 2^62 below the root (2^11 to 2^15 candidates here).
    // And d * (2^31 + s), d a multiple of 2^9 (a double's value): for s < 0, d lies -s
    // candidates above the failing one and ends the search; for s >= 0 the search
    // fails at d + max(s - 1, 0), before d is tested.
    for (uint64_t n = 0; n < scaled(600); ++n) {
        const uint64_t d = ((uint64_t{1} << 31) - 128 - uniform(36000)) & ~uint64_t{511};
        const int64_t s = int64_t(uniform(17)) - 8;
        xs.push_back(double(d * uint64_t((int64_t{1} << 31) + s)));
        xs.push_back(double((uint64_t{1} << 62) - (uint64_t{1} << 43) - random_bits(47)));
    }
    // Around 2^31 and 2^53: products with a factor near the root; around 2^31 also
    // every whole number, primes included.
    for (const uint64_t base : {uint64_t{1} << 31, uint64_t{1} << 53}) {
        const uint64_t root = integer_sqrt(base);
        for (uint64_t n = 0; n < scaled(20000); ++n) {
            const uint64_t a = root - uniform(2000);
            const uint64_t k = a * (a + uniform(200));
            if (k < (uint64_t{1} << 53)) xs.push_back(double(k));
        }
    }
    for (int d = -64; d <= 64; ++d) xs.push_back(2147483648.0 + d);
    xs.push_back(2147483648.5);  // not whole: no divisor, fails at i = 1
    xs.push_back(4294967318.0);  // 2 * 2147483659: fails at i = 2 before 2 is tested
    // Outside the fast path: below 4, below 1, zero, negative.
    for (const double v : {0.0, -0.0, 0.5, 1.0, 1.5, 2.0, 3.0, 3.99999, -4.0, 1e-300}) xs.push_back(v);
    return xs;
}

// The search as derive makes it.
TEST_F(DivisorSearchDifferential, SearchEndsWhereTheLiteralSearchEnds) {
    const std::vector<double> xs = stressing_arguments();
    ASSERT_GE(xs.size(), scaled(1000000));
    for (const arithmetic_mode mode : {arithmetic_mode::unit, arithmetic_mode::emulator}) {
        set_arithmetic_mode(mode);
        for (size_t n = 0; n < xs.size(); ++n) {
            if (mode == arithmetic_mode::emulator && n % 16 != 0) continue;  // a sample suffices for the trap numbers
            const double x = xs[n];
            const search_outcome literal = outcome_of([&] { return literal_divisor_search(x); });
            ASSERT_EQ(outcome_of([&] { return divisor_search(x); }), literal)
                << "x = " << x << std::hexfloat << " (" << x << ")";
        }
    }
}

// Factorisations gone wrong in each way that the check must catch: nothing, a prime
// missing or one too many, an exponent too high, a composite given as a prime, the
// factorisation of another number, more entries than the table holds.
const struct {
    const char* name;
    factoring factor_of;
} WRONG_FACTORINGS[] = {
    {"nothing", [](uint64_t) { return factorisation{}; }},
    {"a prime missing",
     [](uint64_t k) {
         factorisation f = factor(k);
         if (f.count > 0) --f.count;
         return f;
     }},
    {"a prime too many",
     [](uint64_t k) {
         factorisation f = factor(k);
         f.factors[f.count++] = {7, 1};
         return f;
     }},
    {"an exponent too high",
     [](uint64_t k) {
         factorisation f = factor(k);
         ++f.factors[0].exponent;
         return f;
     }},
    {"k as its own prime",
     [](uint64_t k) {
         factorisation f;
         f.factors[0] = {k, 1};
         f.count = 1;
         return f;
     }},
    {"another number's", [](uint64_t k) { return factor(k + 2); }},
    {"beyond the table",
     [](uint64_t k) {
         factorisation f = factor(k);
         f.count = 40;
         return f;
     }},
};

// Whatever such a factorisation says, the search ends where the literal search ends,
// with its trap and location and its count of candidates, in every build (this one
// too when it is a release build, without assertions).
TEST_F(DivisorSearchDifferential, AWrongFactorisationLeavesTheLiteralResult) {
    const std::vector<double> xs = stressing_arguments();
    for (const arithmetic_mode mode : {arithmetic_mode::unit, arithmetic_mode::emulator}) {
        set_arithmetic_mode(mode);
        for (size_t n = 0; n < xs.size(); n += mode == arithmetic_mode::unit ? 31 : 367) {
            const double x = xs[n];
            candidates_passed = 0;
            const search_outcome literal = outcome_of([&] { return literal_divisor_search(x); });
            const uint64_t literal_count = candidates_passed;
            for (const auto& wrong : WRONG_FACTORINGS) {
                candidates_passed = 0;
                ASSERT_EQ(outcome_of([&] { return divisor_search_with(x, wrong.factor_of); }), literal)
                    << wrong.name << ": x = " << x << std::hexfloat << " (" << x << ")";
                ASSERT_EQ(candidates_passed, literal_count) << wrong.name << ": x = " << x;
            }
        }
    }
}

}  // namespace
}  // namespace solver
