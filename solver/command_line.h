#pragma once
// The one use the solver makes of its command line: --help or --version as the one
// argument is answered instead of a run. Every other command line is ignored, and
// the run reads standard input as always.

#include <optional>

namespace solver {

// When the one argument is "--help" or "--version": writes the usage, or the line
// "solver (derivative judge) VERSION", to standard output and returns the exit status,
// 0 (1 when standard output does not take the text). Otherwise writes nothing.
std::optional<int> help_or_version(int argc, const char* const* argv);

}  // namespace solver
