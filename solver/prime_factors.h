#pragma once
// The prime factors of a whole number below 2^62, and the largest of its divisors in a
// window: what the divisor search of a whole argument needs instead of testing every
// candidate (divisor_search.cpp).
//
// Domain: 1 <= n < 2^62 wherever n is factored or tested, asserted at the entries.
// Every modulus of the arithmetic is odd and below 2^62, so that the Montgomery
// reduction below needs no 128-bit sum.

#include <array>
#include <cstdint>

namespace solver {

inline constexpr uint64_t FACTORED_BELOW = uint64_t{1} << 62;

struct prime_power {
    uint64_t prime;
    uint32_t exponent;
};

// The distinct primes of n with their exponents, in no particular order. A number
// below 2^62 has at most 15 distinct primes (the product of the first 16 is about
// 3.3 * 10^19), so 16 entries hold any factorisation and one more wrong one.
struct factorisation {
    std::array<prime_power, 16> factors;
    uint32_t count = 0;
};

// One round of the Miller-Rabin test: whether odd n > 2 is a strong probable prime to
// base a (a taken modulo n; a base that n divides passes). Every prime passes.
bool strong_probable_prime(uint64_t n, uint64_t a);

// Whether n is prime, decided exactly for every n < 2^62 (the proof is at the bases).
bool is_prime(uint64_t n);

// The factorisation of n >= 1 (none for 1): trial division by the primes below 64,
// then Pollard-Brent rho on what is left, each part that is_prime accepts a prime.
factorisation factor(uint64_t n);

// Whether `f` is the factorisation of n: its prime powers multiply back to n without
// overflow and each prime passes is_prime. By the uniqueness of factorisation it is
// then the one (the same prime given twice is allowed; the product counts both).
bool is_factorisation_of(const factorisation& f, uint64_t n);

// The largest divisor of n in [lo, hi], or lo - 1 when none lies there, from n's
// factorisation `f` (is_factorisation_of(f, n) holds); 1 <= lo.
int64_t largest_divisor_in(const factorisation& f, uint64_t n, int64_t lo, int64_t hi);

}  // namespace solver
