/*
 * Matches a lone argument, builds its text and turns the write's success into an exit status.
 */
#include "command_line.h"

#include <cstdio>
#include <string>

#include "project_version.h"

namespace checker {

std::optional<int> help_or_version(int argc, char** argv, std::string_view program, std::string_view synopsis,
                                   std::string_view description) {
    // argc counts the program's name, so "--help x" gives 3 and returns nothing.
    if (argc != 2) return std::nullopt;
    const std::string_view argument = argv[1];
    std::string text;
    if (argument == "--help") {
        text = "usage: " + std::string(synopsis) + "\n" + std::string(description);
    } else if (argument == "--version") {
        text = std::string(program) + " (derivative judge) " DERIVATIVE_JUDGE_VERSION "\n";
    } else {
        return std::nullopt;
    }
    // Buffered output may fail only at the flush, so a full fwrite count is not enough.
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
    return written ? 0 : 1;
}

}  // namespace checker
