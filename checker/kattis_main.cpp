// checker-kattis INPUT ANSWER FEEDBACK_DIR [ignored...] < OUTPUT: the output validator
// of the Kattis problem package format (DOMjudge's too). Exit status 42 when the first
// integers of the contestant's OUTPUT (standard input, read as a stream) and of the
// ANSWER file are equal, 43 when they differ or the output holds no integer or cannot
// be read, with a one-line message in FEEDBACK_DIR/judgemessage.txt (the directory
// named with or without a trailing '/'), which it replaces, written as checker-testlib
// writes its report file: never through a symbolic link, into a FIFO or a device
// (report_file.h). Anything else is a judge
// error: a message on standard error and status 1. The input file is never opened.

#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <system_error>

#include "broken_pipe.h"
#include "command_line.h"
#include "judgement.h"
#include "report_file.h"
#include "standard_input.h"

namespace {

constexpr int ACCEPTED = 42, WRONG_ANSWER = 43, JUDGE_ERROR = 1;

// DOMjudge shows this much of judgemessage.txt. The messages are far shorter (the
// mismatch line has at most 239 characters); the bound holds whatever they become.
constexpr std::size_t JUDGE_MESSAGE_MAX = 2000;

constexpr std::string_view SYNOPSIS = "checker-kattis input_file answer_file feedback_dir [arguments...] < output";

constexpr std::string_view DESCRIPTION = R"(
Compares the first integer of the contestant's output, read from standard input,
with the first integer of answer_file, exactly, as an output validator of the
Kattis problem package format (and of DOMjudge). The input file is never opened.
Of the further arguments (validator flags) only `strict` counts: with it, the
output is accepted only when its tokens (the runs of bytes that are not white
space) are the answer's, one for one and byte for byte, as for an organiser whose
tools expect exact output; others are ignored. The verdict's message replaces
feedback_dir/judgemessage.txt, one line of at most 2000 bytes.

Exit status:
  42  accepted: the first integers are equal (strict: the tokens are)
  43  wrong answer: they differ, or the output holds no integer or cannot be read
  1   judge error, with a message on standard error: fewer than three arguments;
      an answer file that cannot be opened or read, or holds no integer; a
      feedback_dir that is not a writable directory, or a judgemessage.txt there
      that is a symbolic link, a FIFO, a device or a directory
)";

int judge_error(const std::string& message) {
    std::cerr << message << '\n';
    return JUDGE_ERROR;
}

}  // namespace

int main(int argc, char** argv) {
    checker::survive_broken_pipes();  // a lost message must not replace the status, which is the verdict
    if (const auto status = checker::help_or_version(argc, argv, "checker-kattis", SYNOPSIS, DESCRIPTION)) return *status;
    std::ios::sync_with_stdio(false);  // standard input read in blocks
    if (argc < 4) return judge_error("Argument error (usage: " + std::string(SYNOPSIS) + ")");
    const std::string feedback_dir = argv[3];
    std::error_code ignored;
    if (!std::filesystem::is_directory(feedback_dir, ignored))
        return judge_error("Feedback directory is not a directory: " + feedback_dir);

    // A closed standard input is an output that cannot be read (and the answer file
    // would take its place).
    std::istream closed(nullptr);
    bool strict = false;
    for (int k = 4; k < argc; ++k) strict = strict || std::string_view(argv[k]) == "strict";
    std::istream& output = checker::standard_input_is_open() ? std::cin : closed;
    const checker::judgement j = strict ? checker::judge_strict(output, "standard input", argv[2])
                                        : checker::judge(output, "standard input", argv[2]);
    if (j.result == checker::outcome::judge_error) return judge_error(j.message);

    // "dir" and "dir/" name the same file.
    const std::string path = (std::filesystem::path(feedback_dir) / "judgemessage.txt").string();
    const std::string message = std::string(std::string_view(j.message).substr(0, JUDGE_MESSAGE_MAX - 1)) + '\n';
    if (!checker::write_report_file(path, message)) return judge_error("Cannot write feedback file " + path);
    return j.result == checker::outcome::accepted ? ACCEPTED : WRONG_ANSWER;
}
