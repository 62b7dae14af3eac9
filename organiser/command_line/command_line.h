#pragma once
// What the organisers' programs share on their command lines: --help and --version
// on standard output with status 0, and a bad command line, the organiser's mistake
// and not the test's, on standard error with status 2.

#include <cstdint>
#include <string>
#include <vector>

namespace organiser {

inline constexpr int EXIT_BAD_COMMAND_LINE = 2;

// A count written in decimal digits alone, from 0 to `limit`; false for anything else.
bool parse_count(const std::string& text, uint64_t limit, uint64_t& value);

std::vector<std::string> arguments_of(int argc, char** argv, int first);

// Writes "PROGRAM: message" and a hint at --help to standard error; returns 2.
int bad_command_line(const std::string& program, const std::string& message);

// TEXT on standard output, the answer to --help; returns the exit status, 0 (1 when
// standard output does not take the text).
int print_text(const std::string& text);

// "PROGRAM (derivative judge) VERSION" on standard output, the answer to --version;
// returns the exit status as print_text does.
int print_version(const std::string& program);

}  // namespace organiser
