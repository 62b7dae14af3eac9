#pragma once
// The verdict of the judging-system adapters (checker-kattis, checker-testlib,
// checker-cms) on a contestant's output and an answer file, by the checker's rule:
// the first integers compared exactly. Each adapter's main only maps the outcome and
// the message onto its protocol.

#include <istream>
#include <string>

namespace checker {

enum class outcome {
    accepted,      // the two first integers are equal
    wrong_answer,  // they differ, the output holds no integer, or it cannot be opened or read
    judge_error,   // the answer file cannot be opened or read, or holds no integer
};

struct judgement {
    outcome result = outcome::judge_error;
    std::string message;  // one line, without its line end, in the checker's words
};

// OUTPUT is the contestant's output, a stream that may have failed to open; OUTPUT_NAME
// names it in messages ("output file out.txt", "standard input"). The answer file is
// opened by name. A failure of the answer file outranks any fault of the output.
judgement judge(std::istream& output, const std::string& output_name, const std::string& answer_path);

}  // namespace checker
