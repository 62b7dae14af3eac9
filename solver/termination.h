#pragma once
// Start-up and the single termination sequence of the solver.

#include <array>
#include <cstdint>
#include <optional>

#include "code_locations.h"

namespace solver {

// Takes over the user interrupt (SIGINT) and ignores SIGPIPE and SIGXFSZ, so that a
// closed pipe or a file-size limit is a write error and not a death by signal; sets
// up the standard text streams; chooses the arithmetic mode from the environment;
// puts the working settings in force.
void startup(const char* const* environment);

// Stops with exit status exit_code mod 256. It flushes standard output first; when
// that fails on a normal end (exit code 0) the run becomes a run-time error with the
// write's error number, so that a lost answer is never reported as success. With a
// location it then writes the run-time error report directly to standard output.
[[noreturn]] void stop_program(uint16_t exit_code, std::optional<code_location> where);

[[noreturn]] void run_error(uint16_t error, failing_point where);

// "Runtime error NNN at SSSS:OOOO." CR LF: NNN the exit code mod 256 in three decimal
// digits, the location in upper-case hexadecimal.
inline constexpr int REPORT_LENGTH = 33;
std::array<char, REPORT_LENGTH> run_error_report(uint16_t exit_code, code_location where);

}  // namespace solver
