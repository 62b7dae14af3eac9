#pragma once
// What a test costs a contestant who searches for the divisor literally: every
// candidate from the square root down, one division, truncation, product and
// difference in long double each, as the task's statement describes the search. The
// cost of one candidate is measured on this machine by a short calibration; a test's
// cost is its candidate count (the solver's searches pass the same candidates, however
// it finds the divisor) times that.

#include <cstdint>

namespace organiser {

// Candidates of the calibration's search: x = 999999999989, a prime, has no divisor,
// so a search from its square root (999999) passes every candidate down to 2.
inline constexpr long double CALIBRATION_PRIME = 999999999989.0L;
inline constexpr uint64_t CALIBRATION_CANDIDATES = 999998;

// The candidates that one literal search of y passes: from floor(sqrt(y)) down to
// the first divisor within the tolerance, or to 2. For y below 4 none.
uint64_t literal_search_candidates(long double y);

// Seconds per candidate of the literal search, timed over whole searches of the
// calibration prime for at least `budget_seconds` (0.05 s is plenty for a steady
// figure; the first search warms the caches and is not counted).
double seconds_per_literal_candidate(double budget_seconds);

}  // namespace organiser
