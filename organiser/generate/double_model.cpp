#include "generate/double_model.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "generate/double_solution.h"
#include "prime_factors.h"

namespace organiser::double_model {

namespace {

using double_solution::no_answer;
using double_solution::over_budget;

// One candidate of the literal descent, exactly as double_solution::derive passes it:
// the budget first, then the test in doubles. True when the search ends at i.
bool ends_at(double x, int32_t i, uint64_t& candidates_left) {
    if (candidates_left == 0) throw over_budget{};
    --candidates_left;
    if (i == 0) throw no_answer{};
    const int32_t t = double_solution::truncate_int32(x / i);
    const volatile double product = double(t) * i;
    return std::fabs(x - product) <= double_solution::TOLERANCE || i < 2;
}

// n candidates passed at once, none of which ends the search or traps. The literal
// descent passes them one by one, each after its budget check: it throws over_budget
// on the way, with nothing left, exactly when n exceeds what is left.
void pass(uint64_t n, uint64_t& candidates_left) {
    if (n > candidates_left) {
        candidates_left = 0;
        throw over_budget{};
    }
    candidates_left -= n;
}

// Where the searches skip: whole x with 2^20 <= x <= 2^62 - 2^11.
//
// Let X = x, s = truncate_int32(sqrt(x)) the start, r = sqrt(X) >= 2^10, and
// H = (X >> 53) + 2 <= 513. The claim: a candidate i with L <= i <= s - 2, where
// L = max(2, ceil(X / (2^31 - 1))), neither traps nor ends the search unless some
// whole t has |t i - X| <= H.
// - No trap: i >= 2 is no zero, and X / i <= 2^31 - 1, a double, so x / i rounded
//   stays below 2^31 (rounding is monotonic): truncate_int32 accepts it.
// - If it ends: t = trunc(x / i) < 2^31, P = t * i rounded (the product is stored,
//   so it rounds once), and |x - P| rounded is at most 0.00005 < 1; since 1 is a
//   double, the exact |x - P| < 1. P - t i is at most 2^-53 t i (rounding to
//   nearest), so |t i - X| < 2^-53 t i + 1 <= 2^-53 (X + |t i - X|) + 1, which gives
//   |t i - X| < (2^-53 X + 1) / (1 - 2^-53) < (X >> 53) + 2 + 2^-42 for X < 2^62.
//   |t i - X| is whole, so it is at most H.
// Such an i is a near multiple; the candidates that are none are passed at once.
// Below 2^53 the near multiples are the divisors of X: t <= x / i rounded
// <= (X / i)(1 + 2^-53), so t i <= X + 2^-53 X < X + 1, t i <= X, exact as a double,
// and X - t i is a whole number below 1. The search then goes by the factorisation
// of X (solver/prime_factors.h), the largest divisor in [L, s - 2] where it ends.
//
// From 2^53 on, the near multiples by the sum of the two factors. For
// i <= s - 2 <= r - 1 (the start is at most floor(r) + 1: the square root rounds by
// less than one) any such t has t >= (X - H) / i >= (X - H) / (r - 1) > r + 1 - 513 / 1023 > i, so every near
// multiple is a pair i < t. With sigma = i + t, f(i) = i (sigma - i) grows with i for
// i < sigma / 2 and with sigma for a fixed i. For i <= cur (cur <= s - 2 < sqrt(X - H))
// sigma >= i + (X - H) / i >= cur + (X - H) / cur, which is more than 2 cur: sigma
// starts at cur + ceil((X - H) / cur) >= 2 cur + 1, so that every i <= cur lies below
// sigma / 2 (the invariant of the walk). At each sigma let hi(sigma) be the largest
// i <= cur with f(i) <= X + H. A near multiple i <= cur of a sigma' >= sigma has
// f_sigma(i) <= f_sigma'(i) <= X + H, so i <= hi(sigma): walking sigma upwards, every
// candidate above hi(sigma) is no near multiple once the sigmas below have none, and
// hi(sigma) itself is one when f(hi) >= X - H. The walk is short where the search
// ends near the square root: for the end i = r - j it takes about j^2 / i sums,
// against j candidates.
constexpr double FAST_FROM = 1048576.0;                    // 2^20
constexpr double FAST_UP_TO = 4611686018427387904.0 - 2048.0;  // 2^62 - 2^11: 4 (X + H) < 2^64
constexpr uint64_t EXACT_BELOW = uint64_t{1} << 53;
constexpr uint64_t SUM_BELOW = uint64_t{1} << 32;          // sigma^2 < 2^64
constexpr int64_t QUOTIENT_MOST = (int64_t{1} << 31) - 1;
// The walk gives up for the literal descent where it passes fewer than this many
// candidates a sum (a sum costs a few candidates' time).
constexpr int64_t CANDIDATES_PER_SUM = 8;
constexpr uint64_t SUMS_PER_CHECK = 256;

// The smallest w with w^2 >= d, for d <= cap^2 and cap < 2^32.
uint64_t ceil_sqrt(uint64_t d, uint64_t cap) {
    uint64_t w = std::min<uint64_t>(cap, uint64_t(std::sqrt(double(d))));
    while (w > 0 && (w - 1) * (w - 1) >= d) --w;
    while (w * w < d) ++w;  // w < cap here, so w * w < 2^64
    return w;
}

// The largest i <= (sum - 1) / 2 with i (sum - i) <= v, for sum < 2^32, 4 v < 2^64.
// With w = sum - 2 i: i (sum - i) = (sum^2 - w^2) / 4, which is at most v exactly when
// w^2 >= sum^2 - 4 v.
uint64_t largest_with_product_at_most(uint64_t sum, uint64_t v) {
    const uint64_t most = (sum - 1) / 2;
    const uint64_t square = sum * sum;
    if (square <= 4 * v) return most;
    const uint64_t w = std::max<uint64_t>(1, ceil_sqrt(square - 4 * v, sum));
    return std::min(most, (sum - w) / 2);
}

struct walk_end {
    int64_t candidate;   // every candidate above it, up to cur, is passed at once
    bool near_multiple;  // it is a near multiple, to be tested; else the literal descent goes on from it
};

// The largest near multiple in [lo, cur], by the walk over the sums from `sum` on
// (kept between the calls of one search: a call for a lower cur after a near multiple
// that did not end the search goes on at the same sum). It stops early where the
// budget runs out on the way, and where the walk passes too few candidates a sum.
walk_end next_near_multiple(uint64_t whole, uint64_t h, int64_t lo, int64_t cur, uint64_t& sum, uint64_t left) {
    if (cur < lo) return {cur, false};
    sum = std::max(sum, uint64_t(cur) + (whole - h + uint64_t(cur) - 1) / uint64_t(cur));
    int64_t frontier = cur;  // the candidates above it are no near multiples
    int64_t checked = cur;
    for (uint64_t steps = 1;; ++sum, ++steps) {
        if (sum >= SUM_BELOW) return {frontier, false};
        const int64_t hi = std::min<int64_t>(cur, int64_t(largest_with_product_at_most(sum, whole + h)));
        if (hi < lo) return {lo - 1, false};
        frontier = hi;
        if (uint64_t(cur - hi) >= left) return {hi, false};
        if (uint64_t(hi) * (sum - uint64_t(hi)) >= whole - h) return {hi, true};
        if (steps % SUMS_PER_CHECK == 0) {
            if (checked - hi < int64_t(SUMS_PER_CHECK) * CANDIDATES_PER_SUM) return {hi, false};
            checked = hi;
        }
    }
}

// The candidate where double_solution::derive's search ends, with the same exceptions
// and the same budget left.
int32_t search(double x, uint64_t& candidates_left) {
    int32_t i = double_solution::truncate_int32(std::sqrt(x));
    if (x >= FAST_FROM && x <= FAST_UP_TO && x == std::floor(x)) {
        const int32_t start = i;
        for (; i > start - 2; --i)
            if (ends_at(x, i, candidates_left)) return i;
        const auto whole = static_cast<uint64_t>(x);
        const int64_t lo = std::max<int64_t>(2, int64_t((whole + QUOTIENT_MOST - 1) / QUOTIENT_MOST));
        int64_t cur = i;
        if (whole < EXACT_BELOW) {
            // The near multiples are the divisors: the largest in the window from the
            // factorisation, checked before it is trusted; the descent goes on from it
            // (it ends there) or from lo - 1, where the window has none.
            const solver::factorisation f = solver::factor(whole);
            if (cur >= lo && solver::is_factorisation_of(f, whole)) {
                const int64_t d = solver::largest_divisor_in(f, whole, lo, cur);
                pass(uint64_t(cur - d), candidates_left);
                i = int32_t(d);
            }
        } else {
            const uint64_t h = (whole >> 53) + 2;
            uint64_t sum = 0;
            for (;;) {
                const walk_end e = next_near_multiple(whole, h, lo, cur, sum, candidates_left);
                pass(uint64_t(cur - e.candidate), candidates_left);
                i = int32_t(e.candidate);
                if (!e.near_multiple) break;
                if (ends_at(x, i, candidates_left)) return i;
                cur = i - 1;
            }
        }
    }
    for (;; --i)
        if (ends_at(x, i, candidates_left)) return i;
}

}  // namespace

double derive(double x, uint64_t& candidates_left) {
    const int32_t i = search(x, candidates_left);
    if (i < 2) return 1.0;
    const double a = i;
    const double q = double_solution::round_int32(x / i);
    const volatile double p1 = derive(q, candidates_left) * a;
    const volatile double p2 = derive(a, candidates_left) * q;
    return p1 + p2;
}

// double_solution::answer_to's reading again, with this derive: the shipped header stays
// the contestant's literal program, byte for byte, so it takes no derive as a parameter.
std::string answer_to(const std::string& test, uint64_t candidate_budget) {
    char* end = nullptr;
    const double x = std::strtod(test.c_str(), &end);
    const long long k = std::strtoll(end, nullptr, 10);
    const auto n = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(k)));  // the low 16 bits
    try {
        double y = x;
        for (int step = 0; step < n; ++step) y = derive(y, candidate_budget);
        return double_solution::answer_line(y);
    } catch (const no_answer&) {
        return "no answer: a step out of range\n";
    }
}

}  // namespace organiser::double_model
