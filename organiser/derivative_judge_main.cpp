// derivative-judge: the organisers' front-end, one verb per task.

#include <cstdio>

#include "command_line.h"
#include "commands.h"

namespace {

struct verb {
    const char* name;
    // The result becomes the process's exit status, since main returns it unchanged.
    int (*run)(const std::vector<std::string>& args);
    const char* what;
};

// Both the usage text and the dispatch in main loop over this table, so a new row is enough to add
// a command.
constexpr verb VERBS[] = {
    {"generate", organiser::generate_command, "write a seeded set of valid tests into a directory"},
    {"package", organiser::package_command, "make the task for Kattis and DOMjudge (a zip) or for CMS (a directory)"},
    {"verify", organiser::verify_command, "check a package as its judging system would"},
    {"path", organiser::path_command, "print where a statically linked judging program is"},
};

void print_usage(std::FILE* to) {
    std::fprintf(to, "usage: derivative-judge COMMAND [ARGUMENTS]\n\nCommands:\n");
    // Names are padded to 10 columns: "verify" gets four blanks more, and a name longer than 10
    // would push its description out of line.
    for (const verb& v : VERBS) std::fprintf(to, "  %-10s %s\n", v.name, v.what);
    std::fprintf(to, "\n'derivative-judge COMMAND --help' describes a command's arguments.\n");
}

}  // namespace

int main(int argc, char** argv) {
    // Must come before argv[1] is read, which is null when no command is given.
    if (argc < 2) {
        print_usage(stderr);
        return organiser::EXIT_BAD_COMMAND_LINE;
    }
    const std::string command = argv[1];
    if (command == "--help") {
        print_usage(stdout);
        return 0;
    }
    if (command == "--version") {
        organiser::print_version("derivative-judge");
        return 0;
    }
    // The match is exact and case-sensitive: "gen" or "Verify" falls through to the error below.
    for (const verb& v : VERBS)
        if (command == v.name) return v.run(organiser::arguments_of(argc, argv, 2));
    return organiser::bad_command_line("derivative-judge", "unknown command '" + command + "'");
}
