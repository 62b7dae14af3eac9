/*
 * Gives a program its argument list, its complaint about a bad command line and its version line.
 */
#include "command_line.h"

#include <cstdio>

namespace organiser {

std::vector<std::string> arguments_of(int argc, char** argv, int first) {
    // Clamping first to argc yields an empty list when there are fewer arguments.
    return std::vector<std::string>(argv + (first < argc ? first : argc), argv + argc);
}

int bad_command_line(const std::string& program, const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.c_str(), message.c_str(), program.c_str());
    return EXIT_BAD_COMMAND_LINE;
}

void print_version(const std::string& program) {
    std::printf("%s (derivative judge) %s\n", program.c_str(), DERIVATIVE_JUDGE_VERSION);
}

}  // namespace organiser
