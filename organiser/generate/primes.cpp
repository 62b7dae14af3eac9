/*
 * Decides primality by trial division and then Miller-Rabin rounds, and finds the nearest prime by
 * stepping one number at a time through that test.
 */
#include "generate/primes.h"

#include <cassert>
#include <initializer_list>

namespace organiser {

namespace {

uint64_t power_mod(uint64_t base, uint64_t exponent, uint64_t modulus) {
    uint64_t result = 1;
    base %= modulus;
    for (; exponent; exponent >>= 1) {
        if (exponent & 1) result = result * base % modulus;  // both factors below 2^32
        base = base * base % modulus;
    }
    return result;
}

bool passes_round(uint64_t n, uint64_t a, uint64_t d, int s) {
    uint64_t x = power_mod(a, d, n);
    if (x == 1 || x == n - 1) return true;
    for (int r = 1; r < s; ++r) {
        x = x * x % n;
        if (x == n - 1) return true;
    }
    return false;
}

}  // namespace

bool is_prime(uint64_t n) {
    assert(n < PRIME_LIMIT);
    if (n < 2) return false;
    // Also settles the bases 2, 7 and 61 themselves: as n, each would reduce its own base to 0 and
    // fail the round.
    for (const uint64_t p : {2, 3, 5, 7, 11, 13, 61})
        if (n % p == 0) return n == p;
    // n is odd here, so n - 1 = d * 2^s with d odd and s at least 1: for 73, 72 = 9 * 2^3.
    uint64_t d = n - 1;
    int s = 0;
    for (; d % 2 == 0; d /= 2) ++s;
    for (const uint64_t a : {2, 7, 61})
        if (!passes_round(n, a, d, s)) return false;
    return true;
}

uint64_t prime_at_or_above(uint64_t n) {
    for (; n < PRIME_LIMIT; ++n)
        if (is_prime(n)) return n;
    return 0;
}

uint64_t prime_at_or_below(uint64_t n) {
    for (; n >= 2; --n)
        if (is_prime(n)) return n;
    return 0;
}

}  // namespace organiser
