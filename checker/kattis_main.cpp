// checker-kattis INPUT ANSWER FEEDBACK_DIR [ignored...] < OUTPUT: the output validator
// of the Kattis problem package format (DOMjudge's too). Exit status 42 when the first
// integers of the contestant's OUTPUT (standard input, read as a stream) and of the
// ANSWER file are equal, 43 when they differ or the output holds no integer or cannot
// be read, with a one-line message in FEEDBACK_DIR/judgemessage.txt, which it
// replaces. Anything else is a judge error: a message on standard error and status 1.
// The input file is never opened.

#include <fcntl.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <system_error>

#include "broken_pipe.h"
#include "judgement.h"

namespace {

constexpr int ACCEPTED = 42, WRONG_ANSWER = 43, JUDGE_ERROR = 1;

int judge_error(const std::string& message) {
    std::cerr << message << '\n';
    return JUDGE_ERROR;
}

}  // namespace

int main(int argc, char** argv) {
    checker::survive_broken_pipes();  // a lost message must not replace the status, which is the verdict
    std::ios::sync_with_stdio(false);  // standard input read in blocks
    if (argc < 4)
        return judge_error("Argument error (usage: checker-kattis input_file answer_file feedback_dir < output)");
    const std::string feedback_dir = argv[3];
    std::error_code ignored;
    if (!std::filesystem::is_directory(feedback_dir, ignored))
        return judge_error("Feedback directory is not a directory: " + feedback_dir);

    // A closed standard input is an output that cannot be read (and the answer file
    // would take its place).
    std::istream closed(nullptr);
    const checker::judgement j = checker::judge(fcntl(0, F_GETFD) != -1 ? std::cin : closed, "standard input", argv[2]);
    if (j.result == checker::outcome::judge_error) return judge_error(j.message);

    const std::string path = feedback_dir + "/judgemessage.txt";
    std::ofstream feedback(path, std::ios::binary | std::ios::trunc);
    feedback << j.message << '\n';
    feedback.close();
    if (!feedback) return judge_error("Cannot write feedback file " + path);
    return j.result == checker::outcome::accepted ? ACCEPTED : WRONG_ANSWER;
}
