#pragma once
// Prime numbers below 2^32, where the generator's tests take them: a deterministic
// Miller-Rabin test (the bases 2, 7 and 61 decide every number below 4759123141) in
// 64-bit arithmetic, whose products of two residues below 2^32 cannot overflow.

#include <cstdint>

namespace organiser {

inline constexpr uint64_t PRIME_LIMIT = uint64_t{1} << 32;

bool is_prime(uint64_t n);  // n < PRIME_LIMIT
// The smallest prime >= n, or 0 when there is none below PRIME_LIMIT.
uint64_t prime_at_or_above(uint64_t n);
// The largest prime <= n (n < PRIME_LIMIT), or 0 when n < 2.
uint64_t prime_at_or_below(uint64_t n);

}  // namespace organiser
