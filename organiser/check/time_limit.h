#pragma once
// A time limit from measured runs: the slowest test of the accepted solution (the
// solver program, run on every test as a judge runs it) and of a plain literal
// search (its candidates times the calibrated time of one, literal_search.h), with
// the margin of problemtools' legacy defaults: the slowest time times the
// time_multiplier 5, rounded up to the time resolution of a whole second, at least 1.
// A submission is reported too slow by problemtools only beyond the limit times its
// time_safety_margin 2.

#include <cstdint>
#include <string>
#include <vector>

namespace organiser {

inline constexpr double LEGACY_TIME_MULTIPLIER = 5.0;
inline constexpr double LEGACY_TIME_RESOLUTION = 1.0;
inline constexpr double LEGACY_TIME_SAFETY_MARGIN = 2.0;

struct timed_test {
    std::string name;   // for the explanation
    std::string input;  // the test's bytes
};

struct time_limit_choice {
    int64_t seconds = 0;
    std::string solver_slowest;   // the test on which the solver took longest
    double solver_seconds = 0;    // its wall-clock time, the process's start included
    std::string literal_slowest;  // the test with the most candidates
    uint64_t literal_candidates = 0;
    double literal_seconds = 0;   // its estimated time
    double seconds_per_candidate = 0;
};

// max(1, ceil(slowest * 5 / 1)) * 1 seconds.
int64_t legacy_time_limit(double slowest_seconds);

// Runs the solver program at `solver_path` on every test and counts every test's
// candidates: empty, with `choice` filled; else why the solver could not be run.
std::string choose_time_limit(const std::vector<timed_test>& tests, const std::string& solver_path,
                              double seconds_per_candidate, time_limit_choice& choice);

// How the limit was chosen, in one line.
std::string time_limit_explanation(const time_limit_choice& choice);

}  // namespace organiser
