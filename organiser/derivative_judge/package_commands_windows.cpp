// derivative-judge package, verify, check, list and path in the Windows build, which
// leaves them out: the packages are made for judging systems that run on Linux
// (Kattis, DOMjudge, CMS) and ship the Linux build's statically linked programs, and
// check stands on their library. Each verb still answers --help, with what it would
// do and where to find it; run, it says the same on standard error and ends with
// status 1.

#include <cstdio>
#include <string>

#include "command_line/command_line.h"
#include "derivative_judge/commands.h"

namespace organiser {

namespace {

const char* const FOR_LINUX = "the packages are for judging systems that run on Linux and ship the Linux build's programs";

int left_out(const std::string& verb, const std::string& arguments, const std::vector<std::string>& args,
             const char* reason = FOR_LINUX) {
    const std::string why = "derivative-judge " + verb + " is not in the Windows build: " + reason +
                            "; run derivative-judge " + verb + " of the Linux build.\n";
    if (args.size() == 1 && args[0] == "--help")
        return print_text("usage: derivative-judge " + verb + " " + arguments + "\n\n" + why +
                          "Exit status: 1, in this build.\n");
    std::fputs(why.c_str(), stderr);
    return 1;
}

}  // namespace

int package_command(const std::vector<std::string>& args) { return left_out("package", "--format FORMAT ...", args); }
int verify_command(const std::vector<std::string>& args) { return left_out("verify", "PATH", args); }
int check_command(const std::vector<std::string>& args) {
    return left_out("check", "DIR|FILE...", args, "it stands on the packages' library, which this build leaves out");
}
int list_command(const std::vector<std::string>& args) { return left_out("list", "PACKAGE", args); }
int path_command(const std::vector<std::string>& args) { return left_out("path", "PROGRAM", args); }

}  // namespace organiser
