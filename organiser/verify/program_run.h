#pragma once
// A program of a package run as a judging system runs it: fork and exec with an
// argument vector (never a shell), standard input from a file, standard output and
// standard error into files, a bound on its processor time and one on the time it
// takes by the clock (a program that blocks, on a pipe or in pause(), takes no
// processor time). It runs in a process group of its own, killed whole when the run
// ends, and when SIGINT, SIGTERM or SIGHUP ends verify (cleanup_on_signal.h).

#include <string>
#include <vector>

namespace organiser {

inline constexpr int PROGRAM_CPU_SECONDS = 60;
// The wall-clock bound of a run where the package sets no time limit.
inline constexpr double PROGRAM_WALL_SECONDS = 60;
// Where it does: this multiple of it, and never less than the floor, so that a
// validator on a loaded machine is not stopped for the judge's bound on a submission.
inline constexpr double WALL_LIMIT_MULTIPLE = 4;
inline constexpr double WALL_LIMIT_FLOOR = 1;

// The wall-clock bound for a package whose time limit is `seconds` (its text, a
// positive decimal; empty or anything else where none is set).
double wall_limit_for(const std::string& seconds);

struct program_outcome {
    bool started;        // false when it could not be started: `failure` says why
    int exit_status;     // -1 when a signal ended it
    int signal;
    std::string output;  // the start of its standard output
    std::string errors;  // the start of its standard error
    std::string failure;
    bool timed_out = false;  // stopped (SIGKILL) at its wall-clock bound
    double wall_seconds = 0;  // that bound
};

// Runs argv[0] with the arguments argv[1...], standard input `input_path`; its
// standard output and standard error go to the files `output_path` and `errors_path`.
program_outcome run_program(const std::vector<std::string>& argv, const std::string& input_path,
                            const std::string& output_path, const std::string& errors_path,
                            double wall_seconds = PROGRAM_WALL_SECONDS);

}  // namespace organiser
