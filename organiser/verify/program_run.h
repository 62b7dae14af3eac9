#pragma once
// A program of a package run as a judging system runs it: fork and exec with an
// argument vector (never a shell), standard input from a file, standard output and
// standard error into files, and a bound on its processor time.

#include <string>
#include <vector>

namespace organiser {

inline constexpr int PROGRAM_CPU_SECONDS = 60;

struct program_outcome {
    bool started;        // false when it could not be started: `failure` says why
    int exit_status;     // -1 when a signal ended it
    int signal;
    std::string output;  // the start of its standard output
    std::string errors;  // the start of its standard error
    std::string failure;
};

// Runs argv[0] with the arguments argv[1...], standard input `input_path`; its
// standard output and standard error go to the files `output_path` and `errors_path`.
program_outcome run_program(const std::vector<std::string>& argv, const std::string& input_path,
                            const std::string& output_path, const std::string& errors_path);

}  // namespace organiser
