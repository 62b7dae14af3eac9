// The production divisor search against the literal one, step by step in the working
// format, over arguments built to stress the exactness argument of the fast path.

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "divisor_kernel.h"
#include "divisor_search.h"
#include "fault_capture.h"

namespace solver {
namespace {

using testing::capture;

class DivisorSearchDifferential : public testing::working_settings {};

constexpr double TWO_TO_62 = 4611686018427387904.0;
const double TOLERANCE = ext_to_double(divisor_tolerance());  // 0.00005 as a double, just below the 80-bit one

uint64_t integer_sqrt(uint64_t x) {
    uint64_t r = uint64_t(std::sqrt(double(x)));
    while (r * r > x) --r;
    while ((r + 1) * (r + 1) <= x) ++r;
    return r;
}

// The literal descent over the candidates hi..lo of a whole k: the first that ends it,
// or lo - 1.
int64_t literal_window(uint64_t k, int64_t hi, int64_t lo) {
    const ext80 x = ext_from_double(double(k));
    for (int64_t i = hi; i >= lo; --i)
        if (candidate_ends_search(x, int32_t(i))) return i;
    return lo - 1;
}

TEST_F(DivisorSearchDifferential, KernelsAgreeWithTheLiteralCandidateTest) {
    std::mt19937_64 rng(7);
    std::vector<divisor_kernel> kernels{first_divisor_scalar};
    if (machine_has_avx2_fma()) kernels.push_back(first_divisor_avx2);
    for (int n = 0; n < 300000; ++n) {
        const int bits = 3 + int(rng() % 60);  // k below 2^62
        uint64_t k = uint64_t(double(rng() >> (64 - bits)));  // a double's value
        if (k < 4 || k >= (uint64_t{1} << 62)) continue;
        const int64_t root = int64_t(integer_sqrt(k));
        const int64_t lo_min = std::max<int64_t>(int64_t(k >> 31) + 1, 2);
        if (root < lo_min) continue;
        int64_t hi = lo_min + int64_t(rng() % uint64_t(root - lo_min + 1));
        const int64_t length = 1 + int64_t(rng() % 40);
        if (n % 3 == 0 && bits <= 53) {  // put a divisor into the window
            const int64_t d = std::max<int64_t>(lo_min, hi - int64_t(rng() % uint64_t(length)));
            k = k / uint64_t(d) * uint64_t(d);
            if (k < 4 || int64_t(k >> 31) + 1 > lo_min || int64_t(integer_sqrt(k)) < hi) continue;
        }
        const int64_t lo = std::max(lo_min, hi - length + 1);
        const int64_t expected = literal_window(k, hi, lo);
        for (const divisor_kernel kernel : kernels) ASSERT_EQ(kernel(k, hi, lo), expected) << k << " " << hi << " " << lo;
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
    for (int n = 0; n < 200000; ++n) {
        const uint64_t a = random_bits(1 + int(uniform(26))) | 2;
        const double k = double(a * (a + uniform(40)));
        xs.push_back(k);
        const double within[] = {TOLERANCE, TOLERANCE * 0.999, 1e-9, 1e-5};
        const double x = k + within[uniform(4)];
        if (x - k <= TOLERANCE) xs.push_back(x);  // the sum may round beyond it
    }
    // Small values of every kind, whole or not, whose full descent is cheap: the
    // fraction beyond the tolerance, just below a whole number, or a whole prime.
    for (int n = 0; n < 50000; ++n) xs.push_back(double(2 + uniform(20000)));
    for (int n = 0; n < 8000; ++n) {
        const double k = double(n % 3 ? (1u << 20) + uniform(3u << 20) : 1 + uniform(1u << 20));
        const double beyond[] = {0.5, 0.99999, TOLERANCE * 1.001, 1e-4, 0.25};
        xs.push_back(k + beyond[uniform(5)]);
        xs.push_back(k - beyond[uniform(5)]);
    }
    // The tolerance edge itself: k + f for f on both sides of DIVISOR_TOLERANCE, at
    // the granularities from 2^-52 (x near 1) to 2^-30 (x near 2^22).
    for (int n = 0; n < 10000; ++n) {
        double x = double(1 + uniform(1u << (1 + uniform(22)))) + TOLERANCE;
        for (int step = int(uniform(4)); step > 0; --step) x = std::nextafter(x, INFINITY);
        for (int step = int(uniform(4)); step > 0; --step) x = std::nextafter(x, 0.0);
        xs.push_back(x);
    }
    // Perfect squares and their whole neighbours below, which end at once; above a
    // square only for small roots, where a prime costs little.
    for (int n = 0; n < 100000; ++n) {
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
    for (int n = 0; n < 60000; ++n) {
        const uint64_t c = (2 + random_bits(26)) << uniform(6);
        if (c < (uint64_t{1} << 31)) xs.push_back(double(c * c));
    }
    // Just below 2^62, where the quotients reach 2^31 after about offset / 2^32
    // candidates: searches that fail, and some that find a divisor first.
    for (int n = 0; n < 250000; ++n) {
        const double x = double((uint64_t{1} << 62) - random_bits(10 + int(uniform(33))));
        if (x < TWO_TO_62) xs.push_back(x);
    }
    xs.push_back(TWO_TO_62);
    xs.push_back(std::nextafter(TWO_TO_62, 0.0));
    // Around 2^31 and 2^53: products with a factor near the root; around 2^31 also
    // every whole number, primes included.
    for (const uint64_t base : {uint64_t{1} << 31, uint64_t{1} << 53}) {
        const uint64_t root = integer_sqrt(base);
        for (int n = 0; n < 20000; ++n) {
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

TEST_F(DivisorSearchDifferential, SearchEndsWhereTheLiteralSearchEnds) {
    const std::vector<double> xs = stressing_arguments();
    ASSERT_GE(xs.size(), 1000000u);
    for (const arithmetic_mode mode : {arithmetic_mode::hardware, arithmetic_mode::software}) {
        set_arithmetic_mode(mode);
        for (size_t n = 0; n < xs.size(); ++n) {
            if (mode == arithmetic_mode::software && n % 16 != 0) continue;  // a sample suffices for the trap numbers
            const double x = xs[n];
            const search_outcome fast = outcome_of([&] { return divisor_search(x); });
            const search_outcome literal = outcome_of([&] { return literal_divisor_search(x); });
            ASSERT_EQ(fast, literal) << "x = " << x << std::hexfloat << " (" << x << ")";
        }
    }
}

}  // namespace
}  // namespace solver
