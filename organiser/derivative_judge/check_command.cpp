// derivative-judge check: a report of a set of tests, every test validated and none
// stopping the others, with the summary of what the set exercises.

#include <cstdio>
#include <filesystem>

#include "check/check_json.h"
#include "check/literal_search.h"
#include "check/set_check.h"
#include "command_line/command_line.h"
#include "derivative_judge/commands.h"
#include "package/package_tests.h"

namespace organiser {

namespace {

// Parses the whole command line first, then reads the tests from the paths into one list, and
// hands that list to check_set for a report printed as text or JSON. A path that cannot be read is
// noted on standard error and remembered for the exit status, while the rest go on. Nothing is
// read or calibrated until the arguments and bounds have been accepted.
const char* const PROGRAM = "derivative-judge check";

const char* const USAGE =
    "usage: derivative-judge check [BOUNDS] [--json] DIR|FILE...\n"
    "\n"
    "Validates every test, each .in file of a directory DIR (in the order of their\n"
    "names) and each FILE named, by the validator's rules within the bounds, without\n"
    "stopping at an invalid one. Prints a table with a line per test: its name, x and n\n"
    "as written, the answer (the same under both arithmetic modes), the candidates that\n"
    "its divisor searches pass, the estimated time of a plain literal search on this\n"
    "machine (each candidate timed by a short calibration at the start), and valid or\n"
    "why not. Then, over the valid tests, the least and greatest x, n and candidate\n"
    "count seen against the bounds allowed, a bound never reached named, and the\n"
    "generator's classes present (from names NNN-CLASS.in) and absent.\n"
    "\n"
    "  --json              the same report as one JSON document instead\n"
    "\n"
    "Exit status: 0 when every test is valid, 1 when a test is invalid or a path cannot\n"
    "be read (the others are still checked), 2 for a bad command line.\n"
    "\n"
    "Bounds, as the validator takes them:\n";

// The calibration's length: long enough for a steady figure, short beside the tests.
constexpr double CALIBRATION_SECONDS = 0.05;

}  // namespace

int check_command(const std::vector<std::string>& args) {
    test_bounds bounds;
    bool json = false;
    std::vector<std::string> paths;
    // The loop has no step of its own: take_bound_flag moves i past what it takes, and the other
    // arguments reach the ++i at the end.
    for (size_t i = 0; i < args.size();) {
        const std::string& arg = args[i];
        // Answered when reached, so a bad argument standing before --help is reported instead.
        if (arg == "--help") return print_text(std::string(USAGE) + BOUND_FLAGS_USAGE + CRLF_FLAG_USAGE);
        std::string error;
        switch (take_bound_flag(args, i, bounds, error)) {
            case flag_taken::yes: continue;
            case flag_taken::bad: return bad_command_line(PROGRAM, error);
            case flag_taken::no: break;
        }
        if (arg == "--json") {
            json = true;
        } else if (arg.rfind("--", 0) == 0) {
            return bad_command_line(PROGRAM, "unknown argument '" + arg + "'");
        } else if (arg.empty()) {
            return bad_command_line(PROGRAM, "an empty path");
        } else {
            // Only a leading double dash marks a flag, so a name such as -x.in is taken as a path.
            paths.push_back(arg);
        }
        ++i;
    }
    if (paths.empty()) return bad_command_line(PROGRAM, "give the tests: a directory or files");
    // Checked after the loop because the flags may come in any order, and a pair of bounds can be
    // judged only once both are known.
    if (const std::string contradiction = contradiction_in(bounds); !contradiction.empty())
        return bad_command_line(PROGRAM, contradiction);

    bool unreadable = false;
    std::vector<std::pair<std::string, std::string>> tests;
    for (const std::string& path : paths) {
        std::error_code error;
        std::string why;
        // The error argument keeps a missing path from throwing: the answer is then false, and
        // read_test_file is left to give the reason.
        if (std::filesystem::is_directory(path, error)) {
            why = read_test_directory(path, tests);
        } else {
            std::string bytes;
            why = read_test_file(path, bytes);
            if (why.empty()) tests.emplace_back(path, std::move(bytes));
        }
        if (!why.empty()) {
            std::fprintf(stderr, "%s: %s\n", PROGRAM, why.c_str());
            unreadable = true;
        }
    }

    // The calibration runs once per report, so the estimates of all the tests rest on the same
    // time per candidate.
    const set_report report = check_set(tests, bounds, seconds_per_literal_candidate(CALIBRATION_SECONDS));
    const int printed = print_text(json ? report_json(report) : report_text(report));
    // A report that could not be written takes precedence over the verdict on the tests.
    if (printed != 0) return printed;
    return unreadable || !all_valid(report) ? 1 : 0;
}

}  // namespace organiser
