#pragma once
// A report of a set of tests: every test validated by the validator's rules within
// the bounds, none stopping the others, with what the solver makes of it and what a
// literal search would cost; then, over the valid tests, the least and greatest value
// of each bounded quantity against the bound allowed, and the classes of test present.
// derivative-judge check prints it as a table or as JSON (check_json.h).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "validate/input_bounds.h"

namespace organiser {

// The most bytes of a token that the report repeats: a hand-made file may hold
// anything, and a report line must stay a line.
inline constexpr size_t ECHO_LIMIT = 70;

struct checked_test {
    std::string name;           // the file, as named on the command line or found in a directory
    std::string x, n;           // the first two blank-separated tokens of its first line, as written
    bool valid = false;
    std::string reason;         // why not, when not valid
    std::string answer;         // the answer's text, the same in both modes, when valid
    uint64_t candidates = 0;    // that the solver's searches pass (up to where a refused run stopped)
    double literal_seconds = 0; // the estimated time of a plain literal search
    std::string test_class;     // the generator's class named in NNN-CLASS.in, else empty
    friend bool operator==(const checked_test&, const checked_test&) = default;
};

struct bound_summary {
    std::string quantity;       // x, n, candidates
    std::string least, greatest;            // seen over the valid tests; empty when none
    std::string allowed_least, allowed_greatest;  // the bounds given; empty when unbounded
    bool least_reached = true, greatest_reached = true;  // false: a bound given and never met
    friend bool operator==(const bound_summary&, const bound_summary&) = default;
};

struct set_report {
    double seconds_per_candidate = 0;  // of the literal search, on this machine
    std::vector<checked_test> tests;
    std::vector<bound_summary> bounds;
    std::vector<std::pair<std::string, int>> classes;  // the generator's classes present, with counts
    std::vector<std::string> classes_absent;           // the generator's classes with no test
    friend bool operator==(const set_report&, const set_report&) = default;
};

bool all_valid(const set_report& report);

// One test, read whole: `bytes` is the file's content.
checked_test check_test(const std::string& name, const std::string& bytes, const test_bounds& bounds,
                        double seconds_per_candidate);

// The tests, in their order, and the summaries over them.
set_report check_set(const std::vector<std::pair<std::string, std::string>>& tests, const test_bounds& bounds,
                     double seconds_per_candidate);

// The report as text: the table of tests, then the summary of the bounds and classes.
std::string report_text(const set_report& report);

}  // namespace organiser
