#include "divisor_search.h"

#include <cmath>
#include <cstdint>
#include <optional>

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

// The literal descent from candidate `from` of a search that started at `top`, down
// to `bottom` at the lowest. When it ends on the way, it counts the candidates that
// the whole search passed, top down to the one where it ends, also when the test of
// that one traps, and returns that candidate; when it passes `bottom` without an end,
// it counts nothing and returns none.
std::optional<int32_t> descend_literally_to(ext80 x, int32_t from, int32_t bottom, int32_t top) {
    int32_t i = from;
    try {
        for (; i >= bottom; --i)
            if (candidate_ends_search(x, i)) {
                candidates_passed += uint64_t(int64_t{top} - i + 1);
                return i;
            }
    } catch (const run_fault&) {
        candidates_passed += uint64_t(int64_t{top} - i + 1);
        throw;
    }
    return std::nullopt;
}

// The whole literal descent from `from`: it ends at i = 1 at the latest, and a
// candidate below 1 ends it too, by its trap or by i < 2.
int32_t descend_literally(ext80 x, int32_t from, int32_t top) { return *descend_literally_to(x, from, INT32_MIN, top); }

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
//   of g >= 2^-32 (for x >= 2^20), at most 63 bits: exact too. A whole x, the only
//   kind admitted below 2^20, is trivially exact here: g = 1, and t * i and x - t * i
//   are whole numbers below 2^62 (the first step's argument holds with g = 1).
// So r = x mod i = (k mod i) + f, and r <= DIVISOR_TOLERANCE exactly when i divides
// k and f <= DIVISOR_TOLERANCE (a non-zero k mod i makes r at least 1).
bool steps_are_exact(double x) {
    return x >= 4 && x < TWO_TO_62 && (x >= TWO_TO_20 || x == std::floor(x));
}

}  // namespace

int32_t literal_divisor_search(double x) {
    const ext80 xe = ext_from_double(x);
    const int32_t start = search_start(xe);
    return descend_literally(xe, start, start);
}

int32_t divisor_search(double x) { return divisor_search_with(x, factor); }

// Where the steps are exact, the search of a whole k goes by its factorisation. There
// the descent ends at the first candidate in descending order that
// divides k (fraction tolerated) or at lo - 1, where a quotient reaches 2^31 or i < 2
// ends it; no candidate between ends it otherwise. So it ends at the largest divisor
// of k in [lo, start] when there is one (every candidate above it, down from start,
// is not a divisor), and at lo - 1 when there is none. The divisors of k are exactly
// the products of its prime powers with exponents up to theirs, so the largest one in
// the window follows from the factorisation, which is trusted only once its prime
// powers multiply back to k and each prime passes is_prime, exact below 2^62: by the
// uniqueness of factorisation no other set of primes does both, so a wrong one (a
// composite taken for a prime, a factor missing or extra) fails the check.
//
// Fail-safe. The candidate i that the factorisation leads to is tested literally, and
// when it does not end the search the literal descent goes on from i - 1; a failed
// check, or a value outside [lo - 1, start], sends the literal descent on from start.
// Either way the descent lands on the literal search's end e, with e's trap and
// location, whenever i >= e: the candidates above e end nothing. On the right path,
// i = e, this is the one literal test that gives e its trap and location anyway.
int32_t divisor_search_with(double x, factoring factor_of) {
#if SOLVER_LITERAL_SEARCH
    (void)factor_of;
    return literal_divisor_search(x);  // the build that the benchmarks compare against
#endif
    const ext80 xe = ext_from_double(x);
    const int32_t start = search_start(xe);
    if (!steps_are_exact(x)) return descend_literally(xe, start, start);

    // When the fraction f is not tolerated, no candidate from start down to lo ends the
    // search (r >= f for each), so it runs on to lo - 1; lo - 1 above start is no
    // candidate, and start itself then traps.
    const double k = std::floor(x);
    const bool fraction_tolerated = ext_less_equal(ext_from_double(x - k), divisor_tolerance());
    const auto whole = static_cast<uint64_t>(k);
    const int64_t lo = lowest_fitting_candidate(whole);  // k >= 2^31 * i, so v >= 2^31, for every i below
    if (!fraction_tolerated) return descend_literally(xe, lo - 1 > start ? start : int32_t(lo - 1), start);

    // No literal head: one literal candidate test costs more than the factoring of
    // most k (trial division by multiplication, then Miller-Rabin), and only the end
    // candidate needs one.
    const factorisation f = factor_of(whole);
    int64_t i = is_factorisation_of(f, whole) ? largest_divisor_in(f, whole, lo, start) : start;
    if (i < lo - 1 || i > start) i = start;
    return descend_literally(xe, int32_t(i), start);
}

}  // namespace solver
