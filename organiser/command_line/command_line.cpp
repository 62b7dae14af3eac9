/*
 * Parses counts and arguments, and reports to the two output streams with the exit status to
 * return.
 */
#include "command_line/command_line.h"

#include <cstdio>

#include "project_version.h"

namespace organiser {

bool parse_count(const std::string& text, uint64_t limit, uint64_t& value) {
    if (text.empty()) return false;
    uint64_t v = 0;
    for (const char ch : text) {
        if (ch < '0' || ch > '9') return false;
        const uint64_t d = uint64_t(ch - '0');
        // With limit 9999, v = 999 and d = 9 pass, while v = 1000 is refused for another digit;
        // testing d first keeps limit - d from wrapping.
        if (d > limit || v > (limit - d) / 10) return false;  // v * 10 + d would pass the limit
        v = v * 10 + d;
    }
    // Set only on success, so a refused text leaves the caller's value alone.
    value = v;
    return true;
}

std::vector<std::string> arguments_of(int argc, char** argv, int first) {
    return std::vector<std::string>(argv + (first < argc ? first : argc), argv + argc);
}

int bad_command_line(const std::string& program, const std::string& message) {
    std::fprintf(stderr, "%s: %s\nTry '%s --help'.\n", program.c_str(), message.c_str(), program.c_str());
    return EXIT_BAD_COMMAND_LINE;
}

int print_text(const std::string& text) {
    // The flush brings out write errors that buffering would hide.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

int print_version(const std::string& program) {
    return print_text(program + " (derivative judge) " DERIVATIVE_JUDGE_VERSION "\n");
}

}  // namespace organiser
