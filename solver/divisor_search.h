#pragma once
// The divisor search of the derivative function: a linear descent from the square
// root of x, one candidate at a time, to the first candidate i that divides x within
// DIVISOR_TOLERANCE, or to i = 1 when none of at least 2 does.

#include <cstdint>

#include "ext80.h"
#include "prime_factors.h"

namespace solver {

// The 80-bit extended value nearest to 0.00005, from its ten little-endian bytes
// 2C 65 19 E2 58 17 B7 D1 F0 3F: 15111572745182864684 * 2^-78, about 5.7e-25 above
// 0.00005. A remainder measure up to it counts as zero.
inline constexpr ext80_bits DIVISOR_TOLERANCE_BITS{0x3FF0, 0xD1B71758E219652CULL};

inline ext80 divisor_tolerance() { return ext_from_bits(DIVISOR_TOLERANCE_BITS); }

// The start candidate: the square root of x, truncated toward zero. Traps for a
// negative x (207) and for a root of 2^31 or more.
int32_t search_start(ext80 x);

// One candidate of the descent, each step in the working format as the search
// defines it: v = x / i, t = v truncated, r = |x - t * i|. True when the search ends
// at i: r <= DIVISOR_TOLERANCE (i divides x), or i < 2. Traps when i = 0 (200, or
// 207 for x = 0 under the unit's rules) and when v is 2^31 or more.
bool candidate_ends_search(ext80 x, int32_t i);

// The literal descent: every candidate from search_start(x) down, each by
// candidate_ends_search. Returns the candidate it ends at: a divisor of at least 2,
// or 1. It is the reference model of divisor_search.
int32_t literal_divisor_search(double x);

// The candidates that the searches of the run have passed, summed: a search passes
// its start candidate less the candidate it ends at, plus one, whether it ends at a
// divisor, at 1 or at the candidate whose test traps. (A start candidate out of
// range traps at once under the emulator's rules, and nothing is passed; under the
// unit's rules it traps at its own test, and counts as one.) Both searches count
// the same, whichever way they take. Organisers' tools bound the work of a test
// with it; nothing else reads it.
extern uint64_t candidates_passed;

// The lowest candidate at which the quotient of a whole k lies below 2^31, and at
// least 2: k >= 2^31 * i exactly when i <= k >> 31, so from (k >> 31) + 1 on every
// quotient is below 2^31, and at k >> 31 (when at least 2) it is not.
constexpr int64_t lowest_fitting_candidate(uint64_t k) {
    const auto above_failing = static_cast<int64_t>(k >> 31) + 1;
    return above_failing > 2 ? above_failing : 2;
}

// The search that derive uses; it ends at the same candidate, with the same trap,
// as literal_divisor_search for every x.
int32_t divisor_search(double x);

// Where the factorisation of a whole argument comes from: prime_factors.h's factor.
using factoring = factorisation (*)(uint64_t k);

// divisor_search with the factorisations of whole arguments taken from `factor_of`.
// A factorisation is checked before it is used and the candidate it leads to is tested
// literally, so a wrong one still leaves the literal search's result (see
// divisor_search.cpp); tests hand it wrong factorisations to show so.
int32_t divisor_search_with(double x, factoring factor_of);

}  // namespace solver
