// checker-cms INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT: a comparator by the CMS protocol
// (note the order). The outcome alone on the first line of standard output, 1.0 when
// the first integers of the two files are equal and 0.0 otherwise (the contestant's
// output without an integer or unreadable included), the message "translate:success"
// or "translate:wrong" on standard error, status 0. A judge failure (argument count,
// correct output) writes no outcome, a message on standard error, and status 1; so does
// an outcome that cannot be written. The input file is never opened.

#include <fstream>
#include <iostream>
#include <string>

#include "broken_pipe.h"
#include "judgement.h"

namespace {

constexpr int JUDGED = 0, JUDGE_FAILURE = 1;  // the outcome on standard output tells the verdict

}  // namespace

int main(int argc, char** argv) {
    checker::survive_broken_pipes();  // a lost outcome is a failure by status, not a death by signal
    if (argc != 4) {
        std::cerr << "Argument error (usage: checker-cms input_file correct_output contestant_output)\n";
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
    std::cerr << (accepted ? "translate:success" : "translate:wrong") << '\n';
    return JUDGED;
}
