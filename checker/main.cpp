// checker INPUT OUTPUT ANSWER: compares the first integer of the contestant's OUTPUT
// with the first integer of the ANSWER file and writes the score line and the verdict.
// The input file is never opened. The exit status is 0 on every path: a write to a
// pipe whose reader has gone fails unreported instead of ending the run by a signal.
// Besides, --help or --version as the one argument.

#include <fstream>
#include <iostream>

#include "broken_pipe.h"
#include "command_line.h"
#include "judgement.h"

namespace {

constexpr const char* SYNOPSIS = "checker input_file output_file answer_file";

constexpr const char* DESCRIPTION = R"(
Compares the first integer of output_file, the contestant's, with the first
integer of answer_file, exactly, and writes the verdict to standard output: the
score line (10 when they are equal, else 0), then "Correct solution ",
"Wrogn output " and a line with the two values, or "Cannot open output file " or
"Cannot open solution file " and the name. Any other number of arguments writes
"Argument error " alone. The input file is never opened.

Exit status: 0, whatever the verdict.
)";

}  // namespace

int main(int argc, char** argv) {
    checker::survive_broken_pipes();
    if (const auto status = checker::help_or_version(argc, argv, "checker", SYNOPSIS, DESCRIPTION)) return *status;
    if (argc != 4) {
        std::cout << "Argument error \n";
        return 0;
    }
    std::ifstream output(argv[2]);
    const checker::judgement j =
        checker::judge(output, checker::output_file(argv[2]), argv[3], checker::judging_rules::checker);
    const bool accepted = j.result == checker::outcome::accepted;
    std::cout << (accepted ? 10 : 0) << std::endl;
    if (accepted) {
        std::cout << j.message << " \n";  // every text of the checker ends in a blank
    } else if (!j.values.empty()) {
        // The words ("Wrogn output ") on their line, the two values on the next.
        std::cout << j.message.substr(0, j.message.size() - j.values.size()) << '\n';
        std::cout << j.values << std::endl;
    } else {
        std::cout << j.message << std::endl;  // a file that cannot be opened, with its name
    }
    return 0;
}
