// derivative-judge path: where a judging program is, for a judge who copies it into a
// sandbox by hand.

#include <algorithm>
#include <cstdio>

#include "command_line/command_line.h"
#include "derivative_judge/commands.h"
#include "package/shipped_programs.h"

namespace organiser {

namespace {

// Checks one program name against the known list, loads that program to make sure that it is
// statically linked, and prints its path. Standard output carries the path alone, so a script can
// take it as it is; faults go to standard error.
const char* const PROGRAM = "derivative-judge path";

const char* const USAGE =
    "usage: derivative-judge path PROGRAM\n"
    "\n"
    "Prints where PROGRAM is: solver, checker, checker-kattis, checker-testlib, checker-cms\n"
    "or validator, the statically linked programs that packages ship and judges run.\n"
    "Exit status: 0 when it is found and statically linked, 1 when it is not found or not\n"
    "statically linked (a judge's sandbox could not run it), 2 for a bad command line.\n";

}  // namespace

int path_command(const std::vector<std::string>& args) {
    if (args.size() == 1 && args[0] == "--help") return print_text(USAGE);
    std::string names;
    // Built before the arguments are checked because both error messages list the names.
    for (const std::string& n : judge_program_names()) names += (names.empty() ? "" : ", ") + n;
    if (args.size() != 1) return bad_command_line(PROGRAM, "give one program: " + names);
    const auto& known = judge_program_names();
    if (std::find(known.begin(), known.end(), args[0]) == known.end())
        return bad_command_line(PROGRAM, "no program '" + args[0] + "'; the programs are " + names);
    std::string path, bytes;
    // The program is loaded, not just located, so that one a sandbox could not run is refused; its
    // bytes are then dropped.
    if (const std::string why = load_static_program(args[0], path, bytes); !why.empty()) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM, why.c_str());
        return 1;
    }
    std::printf("%s\n", path.c_str());
    return 0;
}

}  // namespace organiser
