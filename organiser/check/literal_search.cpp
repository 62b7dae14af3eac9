#include "check/literal_search.h"

#include <chrono>
#include <cmath>

namespace organiser {

namespace {

// The tolerance of the divisibility test, as a contestant writes it.
constexpr long double TOLERANCE = 0.00005L;

// The volatile load keeps the compiler from folding the search of a known constant,
// and the volatile store from dropping a search whose result is unused.
volatile long double calibration_input = CALIBRATION_PRIME;
volatile uint64_t calibration_sink = 0;

}  // namespace

uint64_t literal_search_candidates(long double y) {
    uint64_t passed = 0;
    for (long double i = std::floor(std::sqrt(y)); i >= 2; i -= 1) {
        ++passed;
        const long double t = std::trunc(y / i);
        if (std::fabs(y - t * i) <= TOLERANCE) break;
    }
    return passed;
}

double seconds_per_literal_candidate(double budget_seconds) {
    using clock = std::chrono::steady_clock;
    calibration_sink = calibration_sink + literal_search_candidates(calibration_input);  // warm-up
    uint64_t candidates = 0;
    const clock::time_point start = clock::now();
    double elapsed = 0;
    do {
        const uint64_t passed = literal_search_candidates(calibration_input);
        calibration_sink = calibration_sink + passed;
        candidates += passed;
        elapsed = std::chrono::duration<double>(clock::now() - start).count();
    } while (elapsed < budget_seconds);
    return elapsed / double(candidates);
}

}  // namespace organiser
