#include "prime_factors.h"

#include <algorithm>
#include <cassert>

#include "bit_scan.h"
#include "wide_product.h"

namespace solver {

namespace {

// Arithmetic modulo an odd n < 2^62 in Montgomery form, R = 2^64: a stands for a * R
// mod n. reduce(t) = t * R^-1 mod n for t < n * R: with q = t mod R * n^-1 mod R, q * n
// and t agree in their low 64 bits, so t - q * n = (high(t) - high(q * n)) * R exactly;
// both highs are below n, so the difference lies in (-n, n) and one addition of n
// makes it the residue. A product of two residues is below n^2 < n * R.
struct montgomery {
    uint64_t n;
    uint64_t inverse;    // n^-1 mod 2^64
    uint64_t one;        // R mod n: 1 in the form
    uint64_t r_squared;  // R^2 mod n: turns a residue into the form
};

montgomery make_montgomery(uint64_t n) {
    assert(n % 2 == 1 && n < FACTORED_BELOW);
    // n * n = 1 mod 8 for odd n; each Newton step x (2 - n x) doubles the bits that
    // are right: 3, 6, 12, 24, 48, 96.
    uint64_t inverse = n;
    for (int step = 0; step < 5; ++step) inverse *= 2 - n * inverse;
    const uint64_t one = (0 - n) % n;  // 2^64 mod n
    uint64_t r_squared = one;
    for (int bit = 0; bit < 64; ++bit) {  // doubled 64 times: R * R mod n; below 2n < 2^63 before the subtraction
        r_squared <<= 1;
        if (r_squared >= n) r_squared -= n;
    }
    return {n, inverse, one, r_squared};
}

// The steps below are free of branches, whose outcomes are random here: n is added
// under a mask of the borrow.
uint64_t reduce(const montgomery& m, wide t) {
    const uint64_t q = t.low * m.inverse;
    const uint64_t h = wide_product(q, m.n).high;
    return t.high - h + (m.n & (0 - uint64_t(t.high < h)));
}

uint64_t multiply(const montgomery& m, uint64_t a, uint64_t b) { return reduce(m, wide_product(a, b)); }

uint64_t to_form(const montgomery& m, uint64_t a) { return multiply(m, a % m.n, m.r_squared); }

uint64_t add(const montgomery& m, uint64_t a, uint64_t b) {
    const uint64_t s = a + b - m.n;  // in (-n, n), n < 2^62: the sign bit tells a borrow
    return s + (m.n & (0 - (s >> 63)));
}

// |a - b| for a, b < 2^62.
uint64_t distance(uint64_t a, uint64_t b) {
    const uint64_t d = a - b, negative = 0 - (d >> 63);
    return (d ^ negative) - negative;
}

uint64_t power(const montgomery& m, uint64_t base, uint64_t e) {
    uint64_t result = m.one;
    for (; e != 0; e >>= 1) {
        if (e & 1) result = multiply(m, result, base);
        base = multiply(m, base, base);
    }
    return result;
}

uint64_t gcd(uint64_t a, uint64_t b) {
    if (a == 0) return b;
    if (b == 0) return a;
    const int shift = trailing_zeros64(a | b);
    a >>= trailing_zeros64(a);
    while (b != 0) {
        b >>= trailing_zeros64(b);
        if (a > b) std::swap(a, b);
        b -= a;
    }
    return a << shift;
}

// The primes below 64, derived: the trial divisors.
constexpr auto SMALL_PRIMES = [] {
    std::array<uint64_t, 18> primes{};
    size_t count = 0;
    for (uint64_t v = 2; v < 64; ++v) {
        bool prime = true;
        for (uint64_t d = 2; d * d <= v; ++d) prime = prime && v % d != 0;
        if (prime) primes[count++] = v;
    }
    return primes;
}();
static_assert(SMALL_PRIMES.back() == 61 && SMALL_PRIMES[16] == 59);

// A number with no prime factor below 64 that is below 67^2 is 1 or a prime: 67 is
// the next prime, and a composite has a factor up to its square root.
constexpr uint64_t TRIAL_DIVISION_DECIDES_BELOW = 67 * 67;

// Divisibility by an odd p without a division: multiplication by p^-1 mod 2^64 maps
// the multiples of p, and only them, onto 0 ... floor((2^64 - 1) / p).
struct trial_divisor {
    uint64_t p, inverse, multiples_up_to;
};
constexpr auto TRIAL_DIVISORS = [] {
    std::array<trial_divisor, SMALL_PRIMES.size() - 1> divisors{};
    for (size_t k = 1; k < SMALL_PRIMES.size(); ++k) {
        const uint64_t p = SMALL_PRIMES[k];
        uint64_t inverse = p;
        for (int step = 0; step < 5; ++step) inverse *= 2 - p * inverse;
        divisors[k - 1] = {p, inverse, UINT64_MAX / p};
    }
    return divisors;
}();

bool divides(const trial_divisor& d, uint64_t n) { return n * d.inverse <= d.multiples_up_to; }

// Bases that decide primality, each set proven by computation over every base-2
// strong pseudoprime of its range (all of them are known below 2^64): 2, 7 and 61
// for n < 4759123141; the seven below for every n < 2^64. A composite n of the range
// fails at least one base of its set; every prime passes every base.
constexpr uint64_t SMALL_RANGE_END = 4759123141;
constexpr uint64_t SMALL_RANGE_BASES[] = {2, 7, 61};
constexpr uint64_t FULL_RANGE_BASES[] = {2, 325, 9375, 28178, 450775, 9780504, 1795265022};

bool passes_bases(const montgomery& m, uint64_t d, int s, const uint64_t* bases, size_t count) {
    const uint64_t minus_one = m.n - m.one;
    for (size_t b = 0; b < count; ++b) {
        const uint64_t a = bases[b] % m.n;
        if (a == 0) continue;  // n divides the base: no witness
        uint64_t x = power(m, to_form(m, a), d);
        if (x == m.one || x == minus_one) continue;
        bool passed = false;
        for (int r = 1; r < s && !passed; ++r) {
            x = multiply(m, x, x);
            passed = x == minus_one;
        }
        if (!passed) return false;
    }
    return true;
}

// n - 1 = d * 2^s with d odd.
bool miller_rabin(uint64_t n, const uint64_t* bases, size_t count) {
    const montgomery m = make_montgomery(n);
    const int s = trailing_zeros64(n - 1);
    return passes_bases(m, (n - 1) >> s, s, bases, count);
}

// floor(sqrt(n)) for n < 2^62, by bisection in integers: the root lies below 2^31.
uint64_t integer_sqrt(uint64_t n) {
    uint64_t lo = 0, hi = uint64_t{1} << 31;
    while (hi - lo > 1) {
        const uint64_t mid = lo + (hi - lo) / 2;
        (mid * mid <= n ? lo : hi) = mid;
    }
    return lo;
}

// The tries of rho before the factoring gives up (and the divisor search with it,
// which then descends literally): constants c, and the longest cycle search for one.
constexpr uint64_t RHO_CONSTANTS = 40;
constexpr uint64_t RHO_LONGEST_ROUND = uint64_t{1} << 24;  // some 300 * sqrt(2^31)
constexpr uint64_t RHO_BATCH = 128;  // differences multiplied together before a gcd
// Sequences stepped side by side, each with its own c: one step of one sequence is a
// chain of dependent multiplications, so that several fill the multipliers' pipeline
// in about the time of one, and the first of them to close its cycle ends the search.
constexpr int RHO_CHAINS = 4;

// A divisor d of the odd composite n with 1 < d < n, by Pollard's rho with Brent's
// cycle search on y -> y^2 + c, or 0 when every try fails. Any value returned is a
// gcd with n, so a divisor; it is used only after a check, so a failure costs time,
// never a wrong result. Modulo a prime p of n the sequence cycles after about
// sqrt(p) steps, and then p divides x - y for the x and y that the search compares.
uint64_t rho_divisor(uint64_t n) {
    const montgomery m = make_montgomery(n);
    for (uint64_t first_c = 1; first_c <= RHO_CONSTANTS; first_c += RHO_CHAINS) {
        uint64_t c[RHO_CHAINS], x[RHO_CHAINS], y[RHO_CHAINS], saved[RHO_CHAINS], product[RHO_CHAINS];
        for (int j = 0; j < RHO_CHAINS; ++j) {
            c[j] = to_form(m, first_c + uint64_t(j));
            y[j] = x[j] = saved[j] = c[j];
            product[j] = m.one;
        }
        const auto next = [&](uint64_t v, int j) { return add(m, multiply(m, v, v), c[j]); };
        uint64_t g = 1;
        for (uint64_t round = 1; g == 1 && round <= RHO_LONGEST_ROUND; round *= 2) {
            for (int j = 0; j < RHO_CHAINS; ++j) x[j] = y[j];
            for (uint64_t i = 0; i < round; ++i)
                for (int j = 0; j < RHO_CHAINS; ++j) y[j] = next(y[j], j);
            for (uint64_t done = 0; done < round && g == 1; done += RHO_BATCH) {
                for (int j = 0; j < RHO_CHAINS; ++j) saved[j] = y[j];
                for (uint64_t i = 0, batch = std::min(RHO_BATCH, round - done); i < batch; ++i)
                    for (int j = 0; j < RHO_CHAINS; ++j) {
                        y[j] = next(y[j], j);
                        product[j] = multiply(m, product[j], distance(x[j], y[j]));
                    }
                uint64_t all = product[0];
                for (int j = 1; j < RHO_CHAINS; ++j) all = multiply(m, all, product[j]);
                g = gcd(all, n);
            }
        }
        // Each product was prime to n before the last batch; one that shares a factor
        // now met it at a step of that batch, which the repetition finds.
        for (int j = 0; j < RHO_CHAINS && g != 1; ++j) {
            uint64_t d = gcd(product[j], n);
            for (uint64_t i = 0; d == n && i < RHO_BATCH; ++i) {
                saved[j] = next(saved[j], j);
                d = gcd(distance(x[j], saved[j]), n);
                if (d == 1) d = n;  // not yet: step on
            }
            if (d != 1 && d != n) return d;
        }
    }
    return 0;
}

void record(factorisation& f, uint64_t p, uint32_t e, bool& overfull) {
    for (uint32_t k = 0; k < f.count; ++k)
        if (f.factors[k].prime == p) {
            f.factors[k].exponent += e;
            return;
        }
    if (f.count == f.factors.size()) {
        overfull = true;
        return;
    }
    f.factors[f.count++] = {p, e};
}

// The latest primes above TRIAL_DIVISION_DECIDES_BELOW that the Miller-Rabin rounds
// proved, so that they are proved once: the recursion of derive meets a large prime
// again in every call whose argument it divides, and the check of a factorisation
// tests the primes that the factoring has just tested. Only proven primes enter, so a
// hit is as good as the rounds.
constexpr size_t PROVEN_KEPT = 8;
uint64_t proven_primes[PROVEN_KEPT] = {};
size_t next_proven_slot = 0;

bool proven_before(uint64_t n) {
    for (const uint64_t p : proven_primes)
        if (p == n) return true;
    return false;
}

void keep_proven(uint64_t n) {
    proven_primes[next_proven_slot] = n;
    next_proven_slot = (next_proven_slot + 1) % PROVEN_KEPT;
}

}  // namespace

bool strong_probable_prime(uint64_t n, uint64_t a) {
    assert(n > 2 && n % 2 == 1 && n < FACTORED_BELOW);
    return miller_rabin(n, &a, 1);
}

bool is_prime(uint64_t n) {
    assert(n < FACTORED_BELOW);
    if (n < 2) return false;
    if (n % 2 == 0) return n == 2;
    for (const trial_divisor& d : TRIAL_DIVISORS)
        if (divides(d, n)) return n == d.p;
    if (n < TRIAL_DIVISION_DECIDES_BELOW || proven_before(n)) return true;
    const bool prime = n < SMALL_RANGE_END ? miller_rabin(n, SMALL_RANGE_BASES, std::size(SMALL_RANGE_BASES))
                                           : miller_rabin(n, FULL_RANGE_BASES, std::size(FULL_RANGE_BASES));
    if (prime) keep_proven(n);
    return prime;
}

factorisation factor(uint64_t n) {
    assert(n >= 1 && n < FACTORED_BELOW);
    factorisation f;
    bool overfull = false;
    if (const int twos = trailing_zeros64(n); twos > 0) {
        record(f, 2, uint32_t(twos), overfull);
        n >>= twos;
    }
    for (const trial_divisor& d : TRIAL_DIVISORS) {
        uint32_t e = 0;
        for (; divides(d, n); n *= d.inverse) ++e;  // n / p exactly, p dividing n
        if (e > 0) record(f, d.p, e, overfull);
    }
    // What is left has no prime factor below 64: at most 10 primes (67^11 > 2^62), so
    // the parts waiting to be split never pass 11.
    uint64_t pending[16];
    int waiting = 0;
    if (n > 1) pending[waiting++] = n;
    while (waiting > 0) {
        const uint64_t part = pending[--waiting];
        if (part < TRIAL_DIVISION_DECIDES_BELOW || is_prime(part)) {
            record(f, part, 1, overfull);
            continue;
        }
        uint64_t d = integer_sqrt(part);
        if (d * d != part) d = rho_divisor(part);
        if (d == 0 || waiting + 2 > int(std::size(pending))) return {};  // gave up: no factorisation
        pending[waiting++] = d;
        pending[waiting++] = part / d;
    }
    if (overfull) return {};
    return f;
}

bool is_factorisation_of(const factorisation& f, uint64_t n) {
    if (f.count > f.factors.size()) return false;
    uint64_t product = 1;
    for (uint32_t k = 0; k < f.count; ++k) {
        const prime_power& pp = f.factors[k];
        if (pp.prime >= FACTORED_BELOW || !is_prime(pp.prime)) return false;
        for (uint32_t e = 0; e < pp.exponent; ++e) {  // ends within 62 rounds: each at least doubles
            if (product > n / pp.prime) return false;
            product *= pp.prime;
        }
    }
    return product == n;
}

namespace {

// The depth-first walk over the divisors of n that stay at or below hi, the larger
// powers of each prime first. `rest[j]` is the product of the prime powers from j
// on, so that d * rest[j] bounds every divisor that the walk reaches from d: a walk
// that cannot pass the best found is cut.
struct divisor_walk {
    const prime_power* factors;
    uint32_t count;
    uint64_t rest[17];
    uint64_t hi;
    uint64_t best;
};

void walk(divisor_walk& w, uint32_t j, uint64_t d) {
    if (d * w.rest[j] <= w.best) return;  // d * rest[j] divides n: no overflow
    if (j == w.count) {
        w.best = d;  // d > best, and d <= hi by the walk
        return;
    }
    const uint64_t p = w.factors[j].prime;
    uint64_t powers[64];
    uint32_t e = 0;
    powers[0] = d;
    while (e < w.factors[j].exponent && powers[e] <= w.hi / p) {
        powers[e + 1] = powers[e] * p;
        ++e;
    }
    for (;; --e) {
        walk(w, j + 1, powers[e]);
        if (e == 0) break;
    }
}

}  // namespace

int64_t largest_divisor_in(const factorisation& f, uint64_t n, int64_t lo, int64_t hi) {
    assert(lo >= 1 && is_factorisation_of(f, n));
    (void)n;
    if (hi < lo) return lo - 1;
    // The primes in the reverse of the factoring's order, which finds the small ones
    // first: the large powers lead, and the bound cuts early. Any order is right.
    prime_power reversed[16];
    for (uint32_t j = 0; j < f.count; ++j) reversed[j] = f.factors[f.count - 1 - j];
    divisor_walk w{reversed, f.count, {}, uint64_t(hi), uint64_t(lo - 1)};
    w.rest[f.count] = 1;
    for (uint32_t j = f.count; j-- > 0;) {
        uint64_t power = 1;
        for (uint32_t e = 0; e < reversed[j].exponent; ++e) power *= reversed[j].prime;
        w.rest[j] = w.rest[j + 1] * power;
    }
    walk(w, 0, 1);
    return int64_t(w.best);
}

}  // namespace solver
