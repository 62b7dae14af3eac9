// derivative-judge: the organisers' front-end, one verb per task. Each verb answers
// --help with its own usage; --version as a verb's one argument is answered here,
// for every verb alike.

#include <algorithm>
#include <cstdio>
#include <string>

#include "command_line/command_line.h"
#include "derivative_judge/commands.h"

namespace {

struct verb {
    const char* name;
    int (*run)(const std::vector<std::string>& args);
    const char* what;  // one line of the front-end's usage
};

// A new verb: its line here, its file with its usage, and its entry in the manual
// page (man/derivative-judge.1, under COMMANDS).
constexpr verb VERBS[] = {
    {"generate", organiser::generate_command, "write a seeded set of valid tests into a directory"},
    {"package", organiser::package_command, "make the task for Kattis and DOMjudge (a zip) or for CMS (a directory)"},
    {"verify", organiser::verify_command, "check a package as its judging system would"},
    {"check", organiser::check_command, "report on a set of tests: each one's validity and cost, and the bounds met"},
    {"list", organiser::list_command, "list the entries of a package (a zip or a directory) with their modes"},
    {"path", organiser::path_command, "print where a statically linked judging program is"},
};

std::string usage() {
    std::string text = "usage: derivative-judge COMMAND [ARGUMENTS]\n\nCommands:\n";
    for (const verb& v : VERBS) {
        std::string name = v.name;
        name.resize(std::max<std::size_t>(name.size(), 10), ' ');
        text += "  " + name + " " + v.what + "\n";
    }
    return text + "\n'derivative-judge COMMAND --help' describes a command's arguments.\n"
                  "Exit status: 2 for a bad command line; each command's own otherwise.\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs(usage().c_str(), stderr);
        return organiser::EXIT_BAD_COMMAND_LINE;
    }
    const std::string command = argv[1];
    if (command == "--help") return organiser::print_text(usage());
    if (command == "--version") return organiser::print_version("derivative-judge");
    for (const verb& v : VERBS) {
        if (command != v.name) continue;
        const std::vector<std::string> args = organiser::arguments_of(argc, argv, 2);
        if (args == std::vector<std::string>{"--version"}) return organiser::print_version("derivative-judge " + command);
        return v.run(args);
    }
    return organiser::bad_command_line("derivative-judge", "unknown command '" + command + "'");
}
