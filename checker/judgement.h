#pragma once
// The verdict on a contestant's output and an answer file, by the checker's rule: the
// first integers compared exactly. The checker and the judging-system adapters
// (checker-kattis, checker-testlib, checker-cms) all judge here, each main only
// mapping the outcome and the message onto its protocol; they differ only in what
// they test, as the two kinds of rules below say.

#include <istream>
#include <string>

namespace checker {

enum class outcome {
    accepted,      // the two first integers are equal
    wrong_answer,  // they differ, the output holds no integer, or it cannot be opened or read
    judge_error,   // the answer file cannot be opened or read, or holds no integer
};

enum class judging_rules {
    // The checker's own: only the opening of the two files is tested, the output file
    // first (when it fails, the answer file is not opened); whatever the files hold
    // is compared, a value that is missing or cut short by a failed read included.
    checker,
    // The adapters': the answer file first, and any fault of it (it cannot be opened
    // or read, or holds no integer) is a judge error that outranks every fault of the
    // output; an output that cannot be opened or read is a wrong answer.
    adapters,
};

struct judgement {
    outcome result = outcome::judge_error;
    // In the checker's words, without a line end: "Correct solution", "Cannot open
    // output file NAME", or for two values that differ "Wrogn output " followed by
    // `values`.
    std::string message;
    std::string values;  // the mismatch line of two values that differ, else empty
};

// "output file NAME": how a message names the contestant's output file.
std::string output_file(const std::string& path);

// OUTPUT is the contestant's output, a stream that may have failed to open; OUTPUT_NAME
// names it in messages (output_file(path), "standard input"). The answer file is
// opened by name.
judgement judge(std::istream& output, const std::string& output_name, const std::string& answer_path,
                judging_rules rules = judging_rules::adapters);

// The strict rule (token_match.h), with the adapters' faults: the answer file is
// tested first as `judge` tests it, and an output accepted only when its tokens are
// the answer's. A mismatch's message names the first token that differs:
// "Wrogn output: token 2 is not the answer's".
judgement judge_strict(std::istream& output, const std::string& output_name, const std::string& answer_path);

}  // namespace checker
