// validator: the input validator of the task, by the protocol that Kattis problem
// packages, DOMjudge and problemtools share. One test on standard input; exit status
// 42 when it is valid, 43 with a one-line reason on standard error when it is not.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "command_line/command_line.h"
#include "validate/input_as_bytes.h"
#include "validate/validation.h"

namespace {

constexpr int EXIT_VALID = 42;
constexpr int EXIT_INVALID = 43;

const char* const USAGE =
    "usage: validator [FLAGS] < test.in\n"
    "\n"
    "Reads one test of the derivative task from standard input. Exit status 42: the test\n"
    "is valid; 43: it is not, and one line on standard error says why, such as\n"
    "'line 1, column 3: two blanks between x and n'; 2: a bad command line.\n"
    "\n"
    "A valid test is x, one blank, n and a line end (LF), and nothing else: x an optional\n"
    "'-' and digits with an optional point and digits, without leading or trailing zeros;\n"
    "n an optional '-' and digits, a 32-bit number; and the solver answers it the same\n"
    "under both arithmetic modes (87=Y and 87=N).\n"
    "\n"
    "Flags, bounds on a valid test:\n";

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args = organiser::arguments_of(argc, argv, 1);
    organiser::test_bounds bounds;
    // The loop header has no step because take_bound_flag moves i: by two for "--x-min 2", by one
    // for "--x-min=2".
    for (size_t i = 0; i < args.size();) {
        // Seen only where a flag is expected: in "--x-min --help" it is taken as the value and
        // refused as a number.
        if (args[i] == "--help") return organiser::print_text(std::string(USAGE) + organiser::BOUND_FLAGS_USAGE + organiser::CRLF_FLAG_USAGE);
        if (args[i] == "--version") return organiser::print_version("validator");
        std::string error;
        // The continue belongs to the loop, not the switch, so an accepted flag goes on at the new
        // i; the other two outcomes end the program.
        switch (organiser::take_bound_flag(args, i, bounds, error)) {
            case organiser::flag_taken::yes: continue;
            case organiser::flag_taken::bad: return organiser::bad_command_line("validator", error);
            case organiser::flag_taken::no: return organiser::bad_command_line("validator", "unknown argument '" + args[i] + "'");
        }
    }
    // Bounds that no test can meet are an error of the command line, not of the test, so they are
    // refused before any input is read.
    if (const std::string contradiction = organiser::contradiction_in(bounds); !contradiction.empty())
        return organiser::bad_command_line("validator", contradiction);

    organiser::validation v{bounds, {}, std::nullopt};
    // Comes before the first fread: in text mode a CR LF would arrive as LF, and the check of the
    // line end would judge the wrong bytes.
    organiser::read_standard_input_as_bytes();
    char chunk[4096];
    // fread returns 0 both at the end of the input and on a read error; ferror tells them apart
    // below. After a fault the rest of the input stays unread.
    for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;)
        if (!organiser::feed_validation(v, std::string_view(chunk, n))) break;
    organiser::verdict verdict;
    // A fault already found stands, whatever happens to the stream. Without one, a failed read
    // must not pass for the end of the input, or the test would be judged on only a part of its
    // bytes.
    if (!v.fault && std::ferror(stdin)) {
        verdict = {false, std::string("standard input cannot be read: ") + std::strerror(errno), "", 0};
    } else {
        verdict = organiser::finish_validation(v);
    }
    if (verdict.valid) return EXIT_VALID;
    std::fprintf(stderr, "%s\n", verdict.reason.c_str());
    return EXIT_INVALID;
}
