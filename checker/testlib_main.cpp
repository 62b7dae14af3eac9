// checker-testlib [--testset T] [--group G] INPUT OUTPUT ANSWER [REPORT [-appes]]: a
// checker by the command line and exit-status protocol of testlib-style checkers.
// Status 0 when the first integers of the contestant's OUTPUT and of the ANSWER file
// are equal, 1 when they differ or the output holds no integer or cannot be read, 3
// for a judge failure (a bad command line, the answer file, a report file that cannot
// be written). The message goes to standard error after "ok", "wrong answer" or
// "FAIL"; with a REPORT file it goes there instead, as plain text or, with -appes, as
// an XML result, and standard error says only where it went. --testset and --group
// take a value each, may stand anywhere and are ignored. The input file is never
// opened.

#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "broken_pipe.h"
#include "command_line.h"
#include "judgement.h"
#include "report_file.h"
#include "report_text.h"

namespace {

constexpr int ACCEPTED = 0, WRONG_ANSWER = 1, JUDGE_FAILURE = 3;

constexpr std::string_view SYNOPSIS =
    "checker-testlib [--testset T] [--group G] input_file output_file answer_file [report_file [-appes]]";

constexpr std::string_view DESCRIPTION = R"(
Compares the first integer of the contestant's output_file with the first integer
of answer_file, exactly, by the protocol of testlib-style checkers. The input file
is never opened. --testset and --group, each followed by its value, may stand
anywhere and are ignored.

Without report_file the verdict goes to standard error: "ok", "wrong answer" or
"FAIL", then the message. With report_file the message alone goes into that file,
as plain text, or with -appes (or -APPES) as an XML result whose outcome is
accepted, wrong-answer or fail; standard error then says only where it went.

Exit status:
  0  accepted: the first integers are equal
  1  wrong answer: they differ, or the output file holds no integer, or cannot be
     opened or read
  3  judge failure: a bad command line; an answer file that cannot be opened or
     read, or holds no integer; a report file that cannot be written
)";

struct command_line {
    bool valid = false;
    std::string output, answer;  // the files judged
    std::string report;          // the report file, empty when there is none
    bool appes = false;          // the report file holds an XML result
};

command_line read_command_line(int argc, char** argv) {
    std::vector<std::string> files;  // the arguments that are not an option or its value
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "--testset" || argument == "--group") {
            if (++i == argc) return {};  // an option without its value
        } else {
            files.emplace_back(argument);
        }
    }
    command_line c;
    if (files.size() < 3 || files.size() > 5) return c;
    if (files.size() == 5 && files[4] != "-appes" && files[4] != "-APPES") return c;
    c.valid = true;
    c.output = files[1];
    c.answer = files[2];
    if (files.size() >= 4) c.report = files[3];
    c.appes = files.size() == 5;
    return c;
}

const char* verdict_word(checker::outcome result) {
    switch (result) {
        case checker::outcome::accepted: return "ok";
        case checker::outcome::wrong_answer: return "wrong answer";
        case checker::outcome::judge_error: break;
    }
    return "FAIL";
}

int status_of(checker::outcome result) {
    switch (result) {
        case checker::outcome::accepted: return ACCEPTED;
        case checker::outcome::wrong_answer: return WRONG_ANSWER;
        case checker::outcome::judge_error: break;
    }
    return JUDGE_FAILURE;
}

}  // namespace

int main(int argc, char** argv) {
    checker::survive_broken_pipes();  // a lost message must not replace the status, which is the verdict
    if (const auto status = checker::help_or_version(argc, argv, "checker-testlib", SYNOPSIS, DESCRIPTION)) return *status;
    const command_line c = read_command_line(argc, argv);
    if (!c.valid) {
        std::cerr << "FAIL Argument error (usage: " << SYNOPSIS << ")\n";
        return JUDGE_FAILURE;
    }
    std::ifstream output(c.output);
    const checker::judgement j = checker::judge(output, checker::output_file(c.output), c.answer);
    if (c.report.empty()) {
        std::cerr << verdict_word(j.result) << ' ' << j.message << '\n';
        return status_of(j.result);
    }
    const std::string report = c.appes ? checker::appes_report(j.result, j.message) : j.message + '\n';
    if (!checker::write_report_file(c.report, report)) {
        std::cerr << "FAIL Cannot write report file " << c.report << '\n';
        return JUDGE_FAILURE;
    }
    std::cerr << "Report written to " << c.report << '\n';
    return status_of(j.result);
}
