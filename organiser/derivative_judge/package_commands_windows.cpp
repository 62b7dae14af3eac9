// derivative-judge package, verify and path in the Windows build, which leaves them
// out: the packages are made for judging systems that run on Linux (Kattis, DOMjudge,
// CMS) and ship the Linux build's statically linked programs. Each verb still answers
// --help, with what it would do and where to find it; run, it says the same on
// standard error and ends with status 1.

#include <cstdio>
#include <string>

#include "command_line/command_line.h"
#include "derivative_judge/commands.h"

namespace organiser {

namespace {

int left_out(const std::string& verb, const std::string& arguments, const std::vector<std::string>& args) {
    const std::string why = "derivative-judge " + verb +
                            " is not in the Windows build: the packages are for judging systems that run on "
                            "Linux and ship the Linux build's programs; run derivative-judge " +
                            verb + " of the Linux build.\n";
    if (args.size() == 1 && args[0] == "--help")
        return print_text("usage: derivative-judge " + verb + " " + arguments + "\n\n" + why +
                          "Exit status: 1, in this build.\n");
    std::fputs(why.c_str(), stderr);
    return 1;
}

}  // namespace

int package_command(const std::vector<std::string>& args) { return left_out("package", "--format FORMAT ...", args); }
int verify_command(const std::vector<std::string>& args) { return left_out("verify", "PATH", args); }
int path_command(const std::vector<std::string>& args) { return left_out("path", "PROGRAM", args); }

}  // namespace organiser
