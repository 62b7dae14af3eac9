#pragma once
// Runs a built program as a process on given input bytes and captures what it writes
// to standard output and how it ends.

#include <cstdint>
#include <string>
#include <vector>

namespace solver::testing {

// silent_pipe: open, never written; generated_pipe: input_bytes, then generated_repeats
// times generated_pattern, written through a pipe as the program reads it.
enum class stdin_kind { bytes, closed, path, silent_pipe, generated_pipe };
// pseudo_terminal: a terminal, whose text is captured (on Windows a console screen
// buffer, read back as its rows, each ended by CR LF); read_only_terminal: one that
// the program may not write to.
enum class stdout_kind { pipe, path, closed_pipe, pseudo_terminal, read_only_terminal, closed };
// inherit: the test's own standard error; pipe: captured; closed_pipe: its reader has gone.
enum class stderr_kind { inherit, pipe, closed_pipe };

struct run_options {
    std::vector<std::string> arguments;    // after the program name
    std::vector<std::string> environment;  // replaces the whole environment
    stdin_kind input = stdin_kind::bytes;
    std::string input_bytes;  // with stdin_kind::bytes
    std::string input_path;   // with stdin_kind::path
    std::string generated_pattern;
    uint64_t generated_repeats = 0;
    stdout_kind output = stdout_kind::pipe;
    std::string output_path;  // with stdout_kind::path
    stderr_kind errors = stderr_kind::inherit;
    int interrupt_after_ms = -1;  // interrupt this long after the start: SIGINT, on Windows Ctrl-C
    long file_size_limit = -1;    // RLIMIT_FSIZE of the child in bytes, when >= 0 (none on Windows)
};

struct run_result {
    std::string output;  // bytes written to standard output (pipe or terminal)
    std::string errors;  // bytes written to standard error (stderr_kind::pipe)
    int exit_status = -1;  // -1 when ended by a signal
    int signal = 0;        // on Windows the exception status that ended it (0xC0000000 and up)
    long peak_rss_kib = 0;  // the child's largest resident set
};

run_result run_program(const std::string& program, const run_options& options);

// A new file in the system's temporary folder holding `bytes`; its path. The caller
// removes it.
std::string temporary_file_with(const std::string& bytes);

// A new, empty folder in the system's temporary folder.
std::string make_scratch_directory();

}  // namespace solver::testing
