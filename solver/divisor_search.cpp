#include "divisor_search.h"

#include <cassert>
#include <cmath>

#include "divisor_kernel.h"
#include "fp_env.h"

namespace solver {

uint64_t candidates_passed = 0;

int32_t search_start(ext80 x) {
    const ext80 s = fp_sqrt(x, failing_point::derive_sqrt);
    return truncate_int32(s, failing_point::derive_start_truncation);
}

bool candidate_ends_search(ext80 x, int32_t i) {
    const ext80 v = fp_div(x, fp_load_int32(i, failing_point::derive_load_candidate), failing_point::derive_divide);
    const int32_t t = truncate_int32(v, failing_point::derive_quotient_truncation);
    const ext80 product = fp_mul(fp_load_int32(t, failing_point::derive_load_quotient), ext_from_int32(i),
                                 failing_point::derive_remainder);
    const ext80 r = ext_abs(fp_sub(x, product, failing_point::derive_remainder));
    return ext_less_equal(r, divisor_tolerance()) || i < 2;
}

namespace {

// Counts the candidates passed also when the test of the last one traps.
int32_t descend_literally(ext80 x, int32_t start) {
    int32_t i = start;
    try {
        while (!candidate_ends_search(x, i)) --i;
    } catch (const run_fault&) {
        candidates_passed += uint64_t(int64_t{start} - i + 1);
        throw;
    }
    candidates_passed += uint64_t(int64_t{start} - i + 1);
    return i;
}

constexpr double TWO_TO_20 = 1048576.0;
constexpr double TWO_TO_62 = 4611686018427387904.0;

// Where the candidate steps are exact. Let x be a double with 4 <= x < 2^62 that is
// whole or at least 2^20, g its granularity (min(1, one unit of x)), k = floor(x),
// f = x - k, and i a candidate with 2 <= i < 2^31.
// - v = x / i rounded to 64 bits: x / i lies at least g / i from the next whole
//   number above it, while the rounding moves it by at most 2^(e-63) / i for
//   2^e <= x < 2^(e+1), less than g / i. So t = floor(x / i) exactly, and v >= 2^31
//   exactly when x >= 2^31 * i, that is when k >= 2^31 * i.
// - t * i <= x < 2^62 is a whole number, exact; x - t * i lies in [0, i) on the grid
//   of g >= 2^-32 (for x >= 2^20), at most 63 bits: exact too.
// So r = x mod i = (k mod i) + f, and r <= DIVISOR_TOLERANCE exactly when i divides
// k and f <= DIVISOR_TOLERANCE (a non-zero k mod i makes r at least 1).
bool steps_are_exact(double x) {
    return x >= 4 && x < TWO_TO_62 && (x >= TWO_TO_20 || x == std::floor(x));
}

}  // namespace

int32_t literal_divisor_search(double x) {
    const ext80 xe = ext_from_double(x);
    return descend_literally(xe, search_start(xe));
}

int32_t divisor_search(double x) {
#if SOLVER_LITERAL_SEARCH
    return literal_divisor_search(x);  // the build that the benchmarks compare against
#endif
    const ext80 xe = ext_from_double(x);
    const int32_t start = search_start(xe);
    if (!steps_are_exact(x)) return descend_literally(xe, start);

    // The same descent with the candidate test done on k in exact arithmetic: it ends
    // at the first candidate in descending order that divides k. When the fraction f
    // is not tolerated, no candidate from start down to lo ends it (r >= f for each),
    // so it runs on to lo - 1.
    const double k = std::floor(x);
    const bool fraction_tolerated = ext_less_equal(ext_from_double(x - k), divisor_tolerance());
    const auto whole = static_cast<uint64_t>(k);
    const int64_t failing = static_cast<int64_t>(whole >> 31);  // largest i with k >= 2^31 * i
    const int64_t lo = failing + 1 > 2 ? failing + 1 : 2;
    const int64_t i = fraction_tolerated ? best_divisor_kernel()(whole, start, lo) : lo - 1;
    candidates_passed += uint64_t(start - i + 1);

    // The candidate it ends at (a divisor, the failing candidate, or 1) is tested
    // literally, so its trap and its location are the literal search's own.
    [[maybe_unused]] const bool ends = candidate_ends_search(xe, static_cast<int32_t>(i));
    assert(ends);
    return static_cast<int32_t>(i);
}

}  // namespace solver
