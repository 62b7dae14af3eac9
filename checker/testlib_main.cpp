// checker-testlib INPUT OUTPUT ANSWER: a checker by the exit-status protocol of
// testlib-style checkers. Status 0 when the first integers of the contestant's OUTPUT
// and of the ANSWER file are equal, 1 when they differ or the output holds no integer
// or cannot be read, 3 for a judge failure (argument count, answer file); a one-line
// message on standard error starting "ok", "wrong answer" or "FAIL". The input file is
// never opened.

#include <fstream>
#include <iostream>
#include <string>

#include "broken_pipe.h"
#include "judgement.h"

namespace {

constexpr int ACCEPTED = 0, WRONG_ANSWER = 1, JUDGE_FAILURE = 3;

}  // namespace

int main(int argc, char** argv) {
    checker::survive_broken_pipes();  // a lost message must not replace the status, which is the verdict
    if (argc != 4) {
        std::cerr << "FAIL Argument error (usage: checker-testlib input_file output_file answer_file)\n";
        return JUDGE_FAILURE;
    }
    std::ifstream output(argv[2]);
    const checker::judgement j = checker::judge(output, checker::output_file(argv[2]), argv[3]);
    switch (j.result) {
        case checker::outcome::accepted:
            std::cerr << "ok " << j.message << '\n';
            return ACCEPTED;
        case checker::outcome::wrong_answer:
            std::cerr << "wrong answer " << j.message << '\n';
            return WRONG_ANSWER;
        case checker::outcome::judge_error:
            break;
    }
    std::cerr << "FAIL " << j.message << '\n';
    return JUDGE_FAILURE;
}
