#pragma once
// What every program of the checker's family answers besides its judging protocol:
// --help and --version, each only as the one argument.

#include <optional>
#include <string_view>

namespace checker {

// When the one argument is "--help" or "--version": writes "usage: SYNOPSIS", a line
// end and DESCRIPTION, or the line "PROGRAM (derivative judge) VERSION", to standard
// output and returns the exit status, 0 (1 when standard output does not take the
// text). Any other command line gets nothing, and keeps the program's protocol; the
// text is put together only when asked for.
std::optional<int> help_or_version(int argc, char** argv, std::string_view program, std::string_view synopsis,
                                   std::string_view description);

}  // namespace checker
