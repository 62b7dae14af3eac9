/*
 * Answers a lone --help or --version with a constant text on standard output; a returned status
 * means the request was handled, nullopt that the run goes ahead.
 */
#include "command_line.h"

#include <cstdio>
#include <string_view>

#include "project_version.h"

namespace solver {

namespace {

constexpr std::string_view USAGE = R"(usage: solver < input_file > answer_file

Computes the reference answer of one test of the derivative task: reads x and n
from standard input, applies the derivative function n times to x in 80-bit
extended arithmetic, and writes the result as a whole number, right-aligned in
three columns, then CR LF, to standard output. Arguments are ignored, except
--help or --version alone.

A failure replaces the answer by "Runtime error NNN at SSSS:OOOO." and CR LF.

Environment:
  87  unset, or a value starting with Y or y: the floating-point unit's rules;
      any other value: the emulator's rules (some error numbers differ)

Exit status:
  0    the answer was written
  106  a number in the input is malformed or out of range
  200  division by zero
  202  stack exhausted (no input comes near it)
  205  overflow
  207  invalid operation
  255  interrupted (SIGINT)
  other  a failed read or write, with the system's error number
)";

// Adjacent literals are joined at compile time, so DERIVATIVE_JUDGE_VERSION must expand to a
// string literal.
constexpr std::string_view VERSION = "solver (derivative judge) " DERIVATIVE_JUDGE_VERSION "\n";

}  // namespace

std::optional<int> help_or_version(int argc, const char* const* argv) {
    // argc counts the program name too, so 2 means exactly one argument, and argv[1] exists below.
    if (argc != 2) return std::nullopt;
    const std::string_view argument = argv[1];
    const std::string_view text = argument == "--help" ? USAGE : argument == "--version" ? VERSION : "";
    if (text.empty()) return std::nullopt;
    // fwrite may only fill the stdio buffer, so a full disk can show up as late as the flush;
    // status 0 needs both to succeed.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

}  // namespace solver
