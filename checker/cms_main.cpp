// checker-cms INPUT CORRECT_OUTPUT CONTESTANT_OUTPUT: a comparator by the CMS protocol
// (note the order). The outcome alone on the first line of standard output, 1.0 when
// the first integers of the two files are equal and 0.0 otherwise (the contestant's
// output without an integer or unreadable included), the message "translate:success"
// or "translate:wrong" on standard error, status 0. A judge failure (argument count,
// correct output) writes no outcome, a message on standard error, and status 1; so does
// an outcome that cannot be written. The input file is never opened.

#include <csignal>
#include <fstream>
#include <iostream>
#include <string>

#include "judgement.h"

int main(int argc, char** argv) {
    std::signal(SIGPIPE, SIG_IGN);  // a lost outcome is a failure by status, not a death by signal
    if (argc != 4) {
        std::cerr << "Argument error (usage: checker-cms input_file correct_output contestant_output)\n";
        return 1;
    }
    std::ifstream output(argv[3]);
    const checker::judgement j = checker::judge(output, std::string("output file ") + argv[3], argv[2]);
    if (j.result == checker::outcome::judge_error) {
        std::cerr << j.message << '\n';
        return 1;
    }
    const bool accepted = j.result == checker::outcome::accepted;
    std::cout << (accepted ? "1.0" : "0.0") << '\n' << std::flush;
    if (!std::cout) return 1;
    std::cerr << (accepted ? "translate:success" : "translate:wrong") << '\n';
    return 0;
}
