#include "generate/classes.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <iterator>
#include <sstream>

#include "generate/double_solution.h"
#include "first_integer.h"
#include "in_process_run.h"
#include "generate/primes.h"

namespace organiser {

namespace {

constexpr int64_t TWO_31 = int64_t{1} << 31;
constexpr int64_t TWO_53 = int64_t{1} << 53;
constexpr int64_t TWO_62 = int64_t{1} << 62;

// The candidates that the generator's own trial runs may pass (a chain's steps, the
// double solution): enough for every class, cheap under an emulator too.
constexpr uint64_t TRIAL_BUDGET = 50000000;

struct interval {
    int64_t lo, hi;
    bool empty() const { return lo > hi; }
};

interval meet(interval a, interval b) { return {std::max(a.lo, b.lo), std::min(a.hi, b.hi)}; }

// The whole numbers that x may be, and the values of n, within the bounds.
interval x_range(const test_bounds& b) {
    return {b.x_min ? ceil_clamped(*b.x_min) : INT64_MIN, b.x_max ? floor_clamped(*b.x_max) : INT64_MAX};
}
interval n_range(const test_bounds& b) {
    return meet({b.n_min.value_or(INT32_MIN), b.n_max.value_or(INT32_MAX)}, {INT32_MIN, INT32_MAX});
}

std::string test_line(const std::string& x, int64_t n, const test_bounds& b) {
    return x + " " + std::to_string(n) + (b.crlf ? "\r\n" : "\n");
}

// floor(sqrt(v)) in integers: the largest r with r * r <= v.
uint64_t integer_sqrt(uint64_t v) {
    uint64_t lo = 0, hi = uint64_t{1} << 32;  // r < 2^32
    while (hi - lo > 1) {
        const uint64_t mid = lo + (hi - lo) / 2;
        (mid * mid <= v ? lo : hi) = mid;  // mid < 2^32: mid * mid fits
    }
    return lo;
}

// p^k, or UINT64_MAX when it exceeds 2^63.
uint64_t power(uint64_t p, int k) {
    uint64_t v = 1;
    for (int e = 0; e < k; ++e) {
        if (p != 0 && v > (uint64_t{1} << 63) / p) return UINT64_MAX;
        v *= p;
    }
    return v;
}

// The largest r with r^k <= v, for k >= 2.
uint64_t integer_root(uint64_t v, int k) {
    uint64_t lo = 0, hi = uint64_t{1} << 32;  // r^2 <= v < 2^64
    while (hi - lo > 1) {
        const uint64_t mid = lo + (hi - lo) / 2;
        (power(mid, k) <= v ? lo : hi) = mid;
    }
    return lo;
}

int bit_length(uint64_t v) { return int(std::bit_width(v)); }

// The checker's judgement of `output` against `answer`: the first integers compared
// exactly, by the checker's own rule.
bool checker_accepts(const std::string& output, const std::string& answer) {
    std::istringstream o(output), a(answer);
    return checker::compare_first_integers(o, a).equal;
}

bool holds_an_integer(const std::string& output) {
    std::istringstream o(output), none("");
    return checker::compare_first_integers(o, none).contestant.present;
}

// A random whole number in [lo, hi], small magnitudes as likely as large ones.
int64_t whole_between(prng& g, interval r) {
    if (r.lo >= 0) return spread_between(g, r.lo, r.hi);
    if (r.hi <= 0) return -spread_between(g, -r.hi, r.lo == INT64_MIN ? INT64_MAX : -r.lo);
    if (below(g, 2)) return spread_between(g, 0, r.hi);
    return -spread_between(g, 0, r.lo == INT64_MIN ? INT64_MAX : -r.lo);
}

std::optional<int64_t> n_between(class_context& c, int64_t lo, int64_t hi) {
    const interval r = meet({lo, hi}, n_range(c.bounds));
    if (r.empty()) return std::nullopt;
    return between(c.rng, r.lo, r.hi);
}

std::string no_n(int64_t lo, int64_t hi) {
    return lo == hi ? "n = " + std::to_string(lo) + " is outside the bounds"
                    : "n from " + std::to_string(lo) + " to " + std::to_string(hi) + " is outside the bounds";
}

// The first of `attempts` drawn tests that is valid, new to the set, and kept.
template <class Draw, class Keep>
class_fill first_valid(class_context& c, int attempts, const std::string& what, Draw draw, Keep keep) {
    for (int a = 0; a < attempts; ++a) {
        const std::optional<std::string> t = draw();
        if (!t || c.taken.count(*t)) continue;
        const verdict v = validate_test(*t, c.bounds);
        if (v.valid && keep(*t, v)) return {*t, "", v.answer};
    }
    return {std::nullopt, "no " + what + " within the bounds in " + std::to_string(attempts) + " draws"};
}

constexpr auto ANY_VALID = [](const std::string&, const verdict&) { return true; };

// An x for the classes where n leaves x as it is: small or long, whole or with a
// fraction, positive or negative.
std::optional<std::string> random_x_text(class_context& c) {
    const interval x = x_range(c.bounds);
    const int shape = int(below(c.rng, c.bounds.integer ? 2 : 4));
    if (shape == 0) {  // a long whole number, 19 to 40 digits
        std::string digits(1, char('1' + below(c.rng, 9)));
        for (int k = int(between(c.rng, 18, 39)); k > 0; --k) digits += char('0' + below(c.rng, 10));
        return (below(c.rng, 2) ? "-" : "") + digits;
    }
    const interval whole = meet(x, shape == 1 ? interval{-1000000, 1000000} : interval{-1000, 1000});
    if (whole.empty()) return std::nullopt;
    const int64_t w = whole_between(c.rng, whole);
    if (shape == 1) return std::to_string(w);
    std::string fraction = "5";  // a half, which the answer rounds away from zero
    if (shape == 3) {
        fraction.clear();
        for (int k = int(between(c.rng, 0, 5)); k > 0; --k) fraction += char('0' + below(c.rng, 10));
        fraction += char('1' + below(c.rng, 9));
    }
    // A negative fraction of a zero whole part keeps its sign.
    const bool negative = w < 0 || (w == 0 && below(c.rng, 2));
    std::string text = negative && w == 0 ? "-" : "";
    text += std::to_string(w);
    text += ".";
    return text + fraction;
}

class_fill sample(class_context& c) {
    const std::string t = test_line("12", 3, c.bounds);
    const verdict v = validate_test(t, c.bounds);
    if (!v.valid) return {std::nullopt, "the sample, 12 3, is not valid within the bounds: " + v.reason};
    return {t, "", v.answer};
}

class_fill small(class_context& c) {
    const interval x = meet(x_range(c.bounds), {2, 100});
    if (x.empty()) return {std::nullopt, "x from 2 to 100 is outside the bounds"};
    if (!n_between(c, 1, 3)) return {std::nullopt, no_n(1, 3)};
    // An answer other than 1 says more; the later draws take any.
    int draws = 0;
    return first_valid(c, 100, "small test", [&] {
        ++draws;
        const int64_t value = between(c.rng, x.lo, x.hi);  // one draw a statement: the order is fixed
        return std::optional(test_line(std::to_string(value), *n_between(c, 1, 3), c.bounds));
    }, [&](const std::string&, const verdict& v) { return draws > 50 || v.answer != "  1\r\n"; });
}

// Whole x from 2^40 on with many small factors, so that the searches are short: the
// double solution answers otherwise where a quotient or a product needs more than
// 53 bits.
class_fill double_arithmetic(class_context& c) {
    const interval x = meet(x_range(c.bounds), {int64_t{1} << 40, TWO_62 - 1});
    if (x.empty()) return {std::nullopt, "x from 2^40 to 2^62, where the class draws its tests, is outside the bounds"};
    if (!n_between(c, 1, 1)) return {std::nullopt, no_n(1, 1)};
    static constexpr uint64_t ODD_PRIMES[] = {3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47};
    const auto draw = [&]() -> std::optional<std::string> {
        const int bits = int(between(c.rng, bit_length(uint64_t(x.lo)), bit_length(uint64_t(x.hi))));
        uint64_t m = 1;  // odd, below 2^53 and below 2^bits: x = m * 2^k is a double
        for (;;) {
            const uint64_t p = ODD_PRIMES[below(c.rng, std::size(ODD_PRIMES))];
            if (bit_length(m * p) > std::min(bits, 53)) break;
            m *= p;
        }
        const int64_t value = int64_t(m << (bits - bit_length(m)));
        if (value < x.lo || value > x.hi) return std::nullopt;
        return test_line(std::to_string(value), 1, c.bounds);
    };
    const auto tells_apart = [](const std::string& t, const verdict& v) { return double_solution_fails(t, v.answer); };
    return first_valid(c, 400, "test that the double solution answers otherwise", draw, tells_apart);
}

class_fill prime(class_context& c) {
    const interval x = meet(x_range(c.bounds), {2, TWO_31 - 1});
    if (x.empty()) return {std::nullopt, "x from 2 to 2^31 - 1 is outside the bounds"};
    if (!n_between(c, 1, 3)) return {std::nullopt, no_n(1, 3)};
    const auto draw = [&]() -> std::optional<std::string> {
        uint64_t p = prime_at_or_above(uint64_t(spread_between(c.rng, x.lo, x.hi)));
        if (p == 0 || int64_t(p) > x.hi) p = prime_at_or_below(uint64_t(x.hi));
        if (p == 0 || int64_t(p) < x.lo) return std::nullopt;
        return test_line(std::to_string(p), *n_between(c, 1, 3), c.bounds);
    };
    return first_valid(c, 100, "prime", draw, [](const std::string&, const verdict& v) { return v.answer == "  1\r\n"; });
}

class_fill prime_power(class_context& c) {
    const interval x = meet(x_range(c.bounds), {4, TWO_53});
    if (x.empty()) return {std::nullopt, "x from 4 to 2^53 is outside the bounds"};
    if (!n_between(c, 1, 2)) return {std::nullopt, no_n(1, 2)};
    const auto draw = [&]() -> std::optional<std::string> {
        const int k = int(between(c.rng, 2, 20));
        const uint64_t largest_p = integer_root(uint64_t(x.hi), k);
        if (largest_p < 2) return std::nullopt;
        const uint64_t p = prime_at_or_below(uint64_t(spread_between(c.rng, 2, int64_t(largest_p))));
        const uint64_t value = power(p, k);  // at most x.hi
        if (int64_t(value) < x.lo) return std::nullopt;
        return test_line(std::to_string(value), *n_between(c, 1, 2), c.bounds);
    };
    return first_valid(c, 200, "prime power", draw, ANY_VALID);
}

// p * q with q the next prime after p: p is the largest divisor up to the square root
// and lies just below it, and the answer after one application is p + q.
class_fill semiprime(class_context& c) {
    const interval x = meet(x_range(c.bounds), {6, TWO_53});
    if (x.empty()) return {std::nullopt, "x from 6 to 2^53 is outside the bounds"};
    if (!n_between(c, 1, 1)) return {std::nullopt, no_n(1, 1)};
    const int64_t p_lo = std::max<int64_t>(2, int64_t(integer_sqrt(uint64_t(x.lo))) - 1000);
    const int64_t p_hi = int64_t(integer_sqrt(uint64_t(x.hi)));
    std::string sum;
    const auto draw = [&]() -> std::optional<std::string> {
        if (p_lo > p_hi) return std::nullopt;
        const uint64_t p = prime_at_or_above(uint64_t(spread_between(c.rng, p_lo, p_hi)));
        const uint64_t q = p ? prime_at_or_above(p + 1) : 0;
        if (q == 0 || p * q > uint64_t(x.hi) || int64_t(p * q) < x.lo) return std::nullopt;
        sum = std::to_string(p + q);
        return test_line(std::to_string(p * q), 1, c.bounds);
    };
    return first_valid(c, 200, "product of two primes", draw,
                       [&](const std::string&, const verdict& v) { return checker_accepts(sum, v.answer); });
}

// k^2, k^2 - 1 and k^2 + 1 in turn: a search that starts at a divisor, one whose
// start k - 1 divides, and one that starts at k.
class_fill square(class_context& c) {
    const interval x = meet(x_range(c.bounds), {3, TWO_53 - 1});
    if (x.empty()) return {std::nullopt, "x from 3 to 2^53 is outside the bounds"};
    if (!n_between(c, 1, 2)) return {std::nullopt, no_n(1, 2)};
    const int offset = c.slot % 3 == 0 ? 0 : c.slot % 3 == 1 ? -1 : 1;
    const auto draw = [&]() -> std::optional<std::string> {
        const int64_t k_lo = std::max<int64_t>(2, int64_t(integer_sqrt(uint64_t(std::max<int64_t>(x.lo, 0)))));
        const int64_t k_hi = int64_t(integer_sqrt(uint64_t(x.hi)) + 1);
        const int64_t k = spread_between(c.rng, k_lo, k_hi);
        const int64_t value = k * k + offset;
        if (value < x.lo || value > x.hi) return std::nullopt;
        return test_line(std::to_string(value), *n_between(c, 1, 2), c.bounds);
    };
    return first_valid(c, 200, "square", draw, ANY_VALID);
}

// k with a fraction just inside the tolerance (the answer of k) or just outside it
// (1), in turn: the fractions are tried from the edge outwards, and the first that
// the solver reads to the intended side is taken.
class_fill tolerance(class_context& c) {
    if (c.bounds.integer) return {std::nullopt, "--integer leaves x no fraction"};
    if (!n_between(c, 1, 1)) return {std::nullopt, no_n(1, 1)};
    const interval k_range = meet(x_range(c.bounds), {4, TWO_31 - 1});
    if (k_range.empty()) return {std::nullopt, "x from 4 to 2^31 is outside the bounds"};
    static constexpr const char* INSIDE[] = {"00005", "0000499999", "000049999", "00004999", "0000499", "00004"};
    static constexpr const char* OUTSIDE[] = {"0000500001", "000050001", "00005001", "0000501", "000051", "00006"};
    const bool inside = c.slot % 2 == 0;
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int64_t k = spread_between(c.rng, k_range.lo, k_range.hi);
        const verdict whole = validate_test(test_line(std::to_string(k), 1, c.bounds), c.bounds);
        if (!whole.valid || whole.answer == "  1\r\n") continue;  // a k whose answer 1 would tell nothing
        for (const char* fraction : inside ? INSIDE : OUTSIDE) {
            const std::string t = test_line(std::to_string(k) + "." + fraction, 1, c.bounds);
            const verdict v = validate_test(t, c.bounds);
            if (v.valid && !c.taken.count(t) && v.answer == (inside ? whole.answer : "  1\r\n")) return {t, "", v.answer};
        }
    }
    return {std::nullopt, std::string("no x just ") + (inside ? "inside" : "outside") +
                              " the tolerance within the bounds in 50 draws"};
}

class_fill n_zero(class_context& c) {
    if (!n_between(c, 0, 0)) return {std::nullopt, no_n(0, 0)};
    return first_valid(c, 200, "test with n = 0", [&]() -> std::optional<std::string> {
        const auto x = random_x_text(c);
        return x ? std::optional(test_line(*x, 0, c.bounds)) : std::nullopt;
    }, ANY_VALID);
}

class_fill negative_n(class_context& c) {
    const interval n = meet(n_range(c.bounds), {INT32_MIN, -1});
    if (n.empty()) return {std::nullopt, no_n(INT32_MIN, -1)};
    const auto draw = [&]() -> std::optional<std::string> {
        const int64_t choices[] = {n.hi, -32768, n.lo, between(c.rng, n.lo, n.hi)};
        const int64_t value = choices[below(c.rng, 4)];
        const auto x = random_x_text(c);
        if (!x || value < n.lo || value > n.hi) return std::nullopt;
        return test_line(*x, value, c.bounds);
    };
    return first_valid(c, 200, "test with a negative n", draw, ANY_VALID);
}

// n = 65536 m + r: the solver keeps the low 16 bits, r, as a signed number.
class_fill n_wrap(class_context& c) {
    const interval n = meet(n_range(c.bounds), {65536, INT32_MAX});
    if (n.empty()) return {std::nullopt, no_n(65536, INT32_MAX)};
    const auto draw = [&]() -> std::optional<std::string> {
        const int64_t low_bits[] = {0, 1, 2, 3, between(c.rng, 32768, 65535)};
        const int64_t high_bits = between(c.rng, 1, 32767);
        int64_t value = 65536 * high_bits + low_bits[below(c.rng, 5)];
        if (value < n.lo || value > n.hi) value = between(c.rng, n.lo, n.hi);
        const interval whole = meet(x_range(c.bounds), {4, 10000});
        const auto x = whole.empty() || below(c.rng, 4) == 0 ? random_x_text(c)
                                                               : std::optional(std::to_string(spread_between(c.rng, whole.lo, whole.hi)));
        if (!x) return std::nullopt;
        return test_line(*x, value, c.bounds);
    };
    return first_valid(c, 200, "test with n above 65535", draw, ANY_VALID);
}

// The value of an answer line in fixed notation (blanks, digits, CR LF); false for
// the exponent form, which values below 10^36 never take.
bool answer_value(const std::string& line, decimal& value) {
    const size_t start = line.find_first_not_of(' ');
    return start != std::string::npos && parse_decimal(line.substr(start, line.find('\r') - start), value);
}

// Whether the answer line a holds a larger number than the answer line (or x) b.
bool grows(const std::string& a, const std::string& b) {
    decimal da, db;
    return answer_value(a, da) && answer_value(b, db) && compare_decimals(da, db) > 0;
}

// A start whose values grow with every application, for as many applications as n.
class_fill chain(class_context& c) {
    const interval n = meet(n_range(c.bounds), {2, 60});
    if (n.empty()) return {std::nullopt, no_n(2, 60)};
    const interval x = meet(x_range(c.bounds), {4, 100000});
    if (x.empty()) return {std::nullopt, "x from 4 to 100000 is outside the bounds"};
    const uint64_t budget = std::min(TRIAL_BUDGET, c.bounds.max_candidates.value_or(TRIAL_BUDGET));
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string start = std::to_string(spread_between(c.rng, x.lo, x.hi));
        std::string previous = start;
        int64_t longest = 0;  // applications that each made the value grow
        for (int64_t steps = 1; steps <= n.hi; ++steps) {
            const auto o = solver::run_test_in_process(test_line(start, steps, c.bounds), solver::arithmetic_mode::unit, budget);
            if (o.end != solver::in_process_end::answer || !grows(o.answer, previous)) break;
            previous = o.answer;
            longest = steps;
        }
        if (longest < n.lo) continue;
        const std::string t = test_line(start, between(c.rng, n.lo, longest), c.bounds);
        if (c.taken.count(t)) continue;
        if (const verdict v = validate_test(t, c.bounds); v.valid) return {t, "", v.answer};
    }
    return {std::nullopt, "no start whose values grow within the bounds in 100 draws"};
}

// The heaviest search: x = 2^7 p r with odd primes p < r, r just below 2^31, and
// P = 2^7 p <= r / 4. The divisors of x are 2^a, 2^a p, 2^a r and 2^a p r (a <= 7);
// r > P makes r^2 > P r = x, so r and its multiples lie above the square root, while
// P^2 < P r = x puts P below it: P is the largest divisor up to the square root, and
// the search passes the candidates from floor(sqrt(P r)) down to P, as many as
// sqrt(P r) - P + 1. That grows with P up to P = r / 4, where it is r / 4, about 2^29
// for r near 2^31, with x near 2^60 (19 digits). Every quotient x / i of the search
// is at most x / P = r, below 2^31, so the test answers; and x < 2^60 is p r < 2^53
// times 2^7, a double.
std::optional<std::string> heavy_product(uint64_t r, uint64_t most, interval x) {
    if (x.hi < 4) return std::nullopt;
    const auto count_for = [&](uint64_t big_p) { return integer_sqrt(big_p * r) - big_p + 1; };
    // P up to r / 4, where the count grows with P; the largest whose count fits.
    uint64_t lo = std::max<uint64_t>(uint64_t(std::max<int64_t>(x.lo, 0)) / r, 3 * 128);
    uint64_t hi = std::min<uint64_t>(r / 4, uint64_t(x.hi) / r);
    if (lo > hi || count_for(lo) > most) return std::nullopt;
    while (lo < hi) {
        const uint64_t mid = hi - (hi - lo) / 2;
        if (count_for(mid) <= most) lo = mid;
        else hi = mid - 1;
    }
    const uint64_t p = prime_at_or_below(lo >> 7);
    const uint64_t value = (p * r) << 7;
    if (p < 3 || value >= (uint64_t{1} << 60) || int64_t(value) < x.lo || int64_t(value) > x.hi) return std::nullopt;
    return std::to_string(value);
}

class_fill heavy(class_context& c) {
    if (!n_between(c, 1, 1)) return {std::nullopt, no_n(1, 1)};
    const interval x = x_range(c.bounds);
    const uint64_t limit = c.bounds.max_candidates.value_or(UINT64_MAX);
    // The first test of the class takes the largest prime below 2^31, the others primes
    // a little below it.
    uint64_t r = uint64_t(TWO_31 - 1) - (c.slot == 0 ? 0 : uint64_t(below(c.rng, uint64_t{1} << 24)));
    for (int attempt = 0; attempt < 20; ++attempt, r -= 1 + below(c.rng, 1 << 20)) {
        r = prime_at_or_below(r);
        // The searches of derive(r) and derive(P) come on top of the long one; a
        // run over the limit gives the excess back for the next attempt.
        uint64_t most = limit;
        for (int fit = 0; fit < 4; ++fit) {
            const auto value = heavy_product(r, most, x);
            if (!value) break;
            const std::string t = test_line(*value, 1, c.bounds);
            const verdict v = validate_test(t, c.bounds);
            if (v.valid && !c.taken.count(t)) return {t, "", v.answer};
            if (v.valid || v.candidates <= limit) break;
            most -= std::min(most, v.candidates - limit + 1);
        }
    }
    // Where the bounds leave no room for the product: the largest primes they allow,
    // each a search from its square root down to 1.
    const uint64_t root_most = std::min<uint64_t>(limit, 46340);
    const interval primes = meet(x, {2, int64_t(std::min<uint64_t>((root_most + 1) * (root_most + 1) - 1, TWO_31 - 1))});
    if (primes.empty()) return {std::nullopt, "no heavy search within the bounds"};
    return first_valid(c, 50, "heavy search", [&]() -> std::optional<std::string> {
        const uint64_t p = prime_at_or_below(uint64_t(primes.hi) - below(c.rng, uint64_t(c.slot) * 1000 + 1));
        if (p == 0 || int64_t(p) < primes.lo) return std::nullopt;
        return test_line(std::to_string(p), 1, c.bounds);
    }, ANY_VALID);
}

// The classes in the order of test_class.
struct class_row {
    class_info info;
    class_fill (*draw)(class_context&);
};
constexpr class_row CLASSES[] = {
    {{"sample", 1}, sample},         {{"small", 0}, small},         {{"double", 0}, double_arithmetic},
    {{"prime", 0}, prime},           {{"prime-power", 0}, prime_power}, {{"semiprime", 0}, semiprime},
    {{"square", 0}, square},         {{"tolerance", 0}, tolerance}, {{"n-zero", 0}, n_zero},
    {{"negative-n", 0}, negative_n}, {{"n-wrap", 0}, n_wrap},       {{"chain", 0}, chain},
    {{"heavy", 0}, heavy},
};
static_assert(std::size(CLASSES) == TEST_CLASS_COUNT);

}  // namespace

bool double_solution_fails(const std::string& test, const std::string& answer) {
    try {
        const std::string other = double_solution::answer_to(test, TRIAL_BUDGET);
        return holds_an_integer(other) && !checker_accepts(other, answer);
    } catch (const double_solution::over_budget&) {
        return false;
    }
}

const class_info& info_of(test_class c) { return CLASSES[int(c)].info; }

class_fill draw_test(test_class c, class_context& context) { return CLASSES[int(c)].draw(context); }

}  // namespace organiser
