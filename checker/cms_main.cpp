// checker-cms INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT [ignored...]: a comparator by the
// CMS protocol (note the order; further arguments, such as the "batch" or
// "outputonly" of a BatchAndOutput task, are ignored). The outcome alone on the first
// line of standard output, 1.0 when the first integers of the two files are equal and
// 0.0 otherwise (the contestant's output without an integer or unreadable included),
// the message "translate:success" or "translate:wrong" on standard error, status 0;
// after a wrong answer a second line of standard error, "ADMIN_MESSAGE: " and the
// mismatch message, which CMS shows to its administrators only. A judge failure
// (argument count, correct output) writes no outcome, a message on standard error,
// and status 1; so does an outcome that cannot be written. The input file is never
// opened.

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "broken_pipe.h"
#include "command_line.h"
#include "judgement.h"
#include "report_text.h"

namespace {

constexpr int JUDGED = 0, JUDGE_FAILURE = 1;  // the outcome on standard output tells the verdict

constexpr std::string_view SYNOPSIS = "checker-cms input_file correct_output contestant_output [arguments...]";

constexpr std::string_view DESCRIPTION = R"(
Compares the first integer of contestant_output with the first integer of
correct_output, exactly, as a CMS comparator (note the order). The input file is
never opened; further arguments (the "batch" or "outputonly" of a BatchAndOutput
task) are ignored.

Standard output: the outcome alone, 1.0 when the first integers are equal, else
0.0. Standard error: translate:success or translate:wrong, and after a wrong answer
a second line, ADMIN_MESSAGE: and the mismatch, for the administrators.

Exit status:
  0  judged: the outcome is on standard output
  1  judge failure, no outcome: fewer than three arguments; a correct output that
     cannot be opened or read, or holds no integer; an outcome that cannot be
     written
)";

}  // namespace

int main(int argc, char** argv) {
    checker::survive_broken_pipes();  // a lost outcome is a failure by status, not a death by signal
    if (const auto status = checker::help_or_version(argc, argv, "checker-cms", SYNOPSIS, DESCRIPTION)) return *status;
    if (argc < 4) {
        std::cerr << "Argument error (usage: " << SYNOPSIS << ")\n";
        return JUDGE_FAILURE;
    }
    std::ifstream output(argv[3]);
    const checker::judgement j = checker::judge(output, checker::output_file(argv[3]), argv[2]);
    if (j.result == checker::outcome::judge_error) {
        std::cerr << j.message << '\n';
        return JUDGE_FAILURE;
    }
    const bool accepted = j.result == checker::outcome::accepted;
    std::cout << (accepted ? "1.0" : "0.0") << '\n' << std::flush;
    if (!std::cout) return JUDGE_FAILURE;
    if (accepted) {
        std::cerr << "translate:success\n";
    } else {
        std::cerr << "translate:wrong\n" << checker::admin_message(j.message) << '\n';
    }
    return JUDGED;
}
