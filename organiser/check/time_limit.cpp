/*
 * Turns measured runs into a time limit. For each test, choose_time_limit counts the candidates in
 * process, then runs the solver program on it under a wall clock, keeping the greatest of each.
 * The larger of the two costs goes through legacy_time_limit, and time_limit_explanation words the
 * choice that was filled.
 */
#include "check/time_limit.h"

#include <stdlib.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "in_process_run.h"
#include "verify/program_run.h"

namespace organiser {

namespace fs = std::filesystem;

int64_t legacy_time_limit(double slowest_seconds) {
    // A slowest time of 1.3 s gives 6.5, rounded up to 7 s; a time of 0 gives 0 steps, which the
    // max below raises to 1.
    const double steps = std::ceil(slowest_seconds * LEGACY_TIME_MULTIPLIER / LEGACY_TIME_RESOLUTION);
    return std::max<int64_t>(1, int64_t(steps)) * int64_t(LEGACY_TIME_RESOLUTION);
}

std::string choose_time_limit(const std::vector<timed_test>& tests, const std::string& solver_path,
                              double seconds_per_candidate, time_limit_choice& choice) {
    choice = {};
    choice.seconds_per_candidate = seconds_per_candidate;
    std::string pattern = (fs::temp_directory_path() / "derivative-judge-time-XXXXXX").string();
    // mkdtemp writes the directory's real name over the XXXXXX in pattern, so scratch can be built
    // from it only afterwards.
    if (!::mkdtemp(pattern.data())) return "no scratch directory for the solver's runs in " + fs::temp_directory_path().string();
    const fs::path scratch(pattern);
    std::string why;
    for (const timed_test& t : tests) {
        const uint64_t candidates = solver::run_test_in_process(t.input, solver::arithmetic_mode::unit).candidates;
        // With >= even a first test of 0 candidates gets named, and a tie goes to the later test.
        if (candidates >= choice.literal_candidates) {
            choice.literal_candidates = candidates;
            choice.literal_slowest = t.name;
        }
        const fs::path input = scratch / "test.in";
        // The temporary stream closes at the end of this statement, so the bytes are in the file
        // before the solver starts.
        std::ofstream(input, std::ios::binary) << t.input;
        const auto start = std::chrono::steady_clock::now();
        const program_outcome run =
            run_program({solver_path}, input.string(), (scratch / "out").string(), (scratch / "err").string());
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (!run.started || run.exit_status != 0) {
            why = solver_path + " on " + t.name + ": " +
                  (!run.started ? run.failure : "exit status " + std::to_string(run.exit_status));
            // Leaving the loop instead of returning lets the scratch directory be removed below;
            // the choice then covers only the tests reached, so the returned text must be looked
            // at first.
            break;
        }
        if (seconds >= choice.solver_seconds) {
            choice.solver_seconds = seconds;
            choice.solver_slowest = t.name;
        }
    }
    std::error_code ignored;
    fs::remove_all(scratch, ignored);
    choice.literal_seconds = double(choice.literal_candidates) * seconds_per_candidate;
    choice.seconds = legacy_time_limit(std::max(choice.solver_seconds, choice.literal_seconds));
    return why;
}

std::string time_limit_explanation(const time_limit_choice& c) {
    char text[640];
    std::snprintf(text, sizeof text,
                  "--time-limit auto: %lld s, from the slowest test of a plain literal search, %s (%.3g s estimated: "
                  "%llu candidates at %.3g ns each, timed on this machine), and of the solver, %s (%.3g s), times %g "
                  "and rounded up to a whole second, at least 1, as problemtools' legacy defaults have it",
                  static_cast<long long>(c.seconds), c.literal_slowest.c_str(), c.literal_seconds,
                  static_cast<unsigned long long>(c.literal_candidates), c.seconds_per_candidate * 1e9,
                  c.solver_slowest.c_str(), c.solver_seconds, LEGACY_TIME_MULTIPLIER);
    return text;
}

}  // namespace organiser
