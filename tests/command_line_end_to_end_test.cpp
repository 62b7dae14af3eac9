// --help and --version of every built program, as processes: the usage or the version
// line on standard output with status 0 when either is the one argument, and every
// other command line kept to the program's protocol.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform_expectations.h"
#include "project_version.h"
#include "run_program.h"

namespace {

using solver::testing::run_options;
using solver::testing::run_program;
using solver::testing::run_result;
using solver::testing::stderr_kind;
using solver::testing::stdin_kind;
using solver::testing::stdout_kind;
using solver::testing::text_stream;

struct program {
    const char* name;
    const char* path;
};

const program PROGRAMS[] = {
    {"solver", SOLVER_PATH},
    {"checker", CHECKER_PATH},
    {"checker-kattis", CHECKER_KATTIS_PATH},
    {"checker-testlib", CHECKER_TESTLIB_PATH},
    {"checker-cms", CHECKER_CMS_PATH},
    {"validator", VALIDATOR_PATH},
    {"derivative-judge", DERIVATIVE_JUDGE_PATH},
};

run_result run(const char* path, std::vector<std::string> arguments, run_options o = {}) {
    o.arguments = std::move(arguments);
    o.errors = stderr_kind::pipe;
    return run_program(path, o);
}

// Standard input is closed: a program that read it (the solver) would say so.
TEST(CommandLine, HelpAndVersion) {
    run_options closed_input;
    closed_input.input = stdin_kind::closed;
    for (const program& p : PROGRAMS) {
        run_result r = run(p.path, {"--help"}, closed_input);
        EXPECT_EQ(r.exit_status, 0) << p.name;
        EXPECT_EQ(r.output.rfind(std::string("usage: ") + p.name + " ", 0), 0u) << p.name << ": " << r.output;
        EXPECT_NE(r.output.find("Exit status"), std::string::npos) << p.name << ": " << r.output;
        EXPECT_EQ(r.output.back(), '\n') << p.name;
        EXPECT_EQ(r.errors, "") << p.name;
        r = run(p.path, {"--version"}, closed_input);
        EXPECT_EQ(r.exit_status, 0) << p.name;
        EXPECT_EQ(r.output, text_stream(std::string(p.name) + " (derivative judge) " DERIVATIVE_JUDGE_VERSION "\n"));
        EXPECT_EQ(r.errors, "") << p.name;
    }
}

// A full disk takes neither text: status 1, not a success.
TEST(CommandLine, AStandardOutputThatTakesNothing) {
    run_options full;
    full.output = stdout_kind::path;
    full.output_path = "/dev/full";
    for (const program& p : PROGRAMS) {
        for (const std::string argument : {"--help", "--version"}) {
            const run_result r = run(p.path, {argument}, full);
            EXPECT_EQ(r.exit_status, 1) << p.name << " " << argument;
            EXPECT_EQ(r.signal, 0) << p.name << " " << argument;
        }
    }
}

// The commands that derivative-judge --help lists, from its lines "  NAME  what".
std::vector<std::string> front_end_commands() {
    std::istringstream help(run(DERIVATIVE_JUDGE_PATH, {"--help"}).output);
    std::vector<std::string> commands;
    bool listing = false;
    for (std::string line; std::getline(help, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();  // a text stream's CR LF on Windows
        if (line == "Commands:") {
            listing = true;
        } else if (listing && line.rfind("  ", 0) == 0) {
            commands.push_back(line.substr(2, line.find(' ', 2) - 2));
        } else {
            listing = false;
        }
    }
    return commands;
}

// Every command of the front-end answers --help with its own usage and --version as
// its one argument, and has its entry in the manual page.
TEST(CommandLine, EveryCommandOfTheFrontEnd) {
    const std::vector<std::string> commands = front_end_commands();
    ASSERT_FALSE(commands.empty());
    std::ifstream page_file(MANUAL_PAGE_DIR "/derivative-judge.1");
    std::ostringstream page;
    page << page_file.rdbuf();
    run_options full;
    full.output = stdout_kind::path;
    full.output_path = "/dev/full";
    for (const std::string& command : commands) {
        const std::string name = "derivative-judge " + command;
        run_result r = run(DERIVATIVE_JUDGE_PATH, {command, "--help"});
        EXPECT_EQ(r.exit_status, 0) << command;
        EXPECT_EQ(r.output.rfind("usage: " + name + " ", 0), 0u) << command << ": " << r.output;
        EXPECT_EQ(r.errors, "") << command;
        r = run(DERIVATIVE_JUDGE_PATH, {command, "--version"});
        EXPECT_EQ(r.exit_status, 0) << command;
        EXPECT_EQ(r.output, text_stream(name + " (derivative judge) " DERIVATIVE_JUDGE_VERSION "\n"));
        for (const std::string argument : {"--help", "--version"})
            EXPECT_EQ(run(DERIVATIVE_JUDGE_PATH, {command, argument}, full).exit_status, 1) << command << " " << argument;
        EXPECT_NE(page.str().find("\n.SS " + command + "\n"), std::string::npos)
            << "man/derivative-judge.1 has no section .SS " << command;
    }
}

struct other_case {
    const char* path;
    std::vector<std::string> arguments;
    int status;
    std::string output, errors;
};

// Only the one argument, spelt exactly so, is answered; every other command line
// stays the program's: the solver reads its test, the checkers judge or refuse.
TEST(CommandLine, EveryOtherCommandLineKeepsItsProtocol) {
    // The solver's answer is bytes; every other text here is a text stream's.
    const std::string testlib_usage = text_stream(
        "FAIL Argument error (usage: checker-testlib [--testset T] [--group G] input_file output_file answer_file "
        "[report_file [-appes]])\n");
    const std::string kattis_usage = text_stream(
        "Argument error (usage: checker-kattis input_file answer_file feedback_dir [arguments...] < output)\n");
    const std::string cms_usage = text_stream(
        "Argument error (usage: checker-cms input_file correct_output contestant_output [arguments...])\n");
    const std::string argument_error = text_stream("Argument error \n");
    const std::vector<other_case> cases{
        {SOLVER_PATH, {"--help", "x"}, 0, " 80\r\n", ""},
        {SOLVER_PATH, {"--version", "--help"}, 0, " 80\r\n", ""},
        {SOLVER_PATH, {"-h"}, 0, " 80\r\n", ""},
        {SOLVER_PATH, {"--HELP"}, 0, " 80\r\n", ""},
        {SOLVER_PATH, {"help"}, 0, " 80\r\n", ""},
        {SOLVER_PATH, {""}, 0, " 80\r\n", ""},
        {CHECKER_PATH, {"--help", "x"}, 0, argument_error, ""},
        {CHECKER_PATH, {"-v"}, 0, argument_error, ""},
        {CHECKER_PATH, {"--version="}, 0, argument_error, ""},
        {CHECKER_PATH, {"--version", "/no such file", "/no such answer"}, 0,
         text_stream("0\nCannot open output file /no such file\n"), ""},
        {CHECKER_TESTLIB_PATH, {"--help", "x"}, 3, "", testlib_usage},
        {CHECKER_TESTLIB_PATH, {"-help"}, 3, "", testlib_usage},
        {CHECKER_KATTIS_PATH, {"--version", "x"}, 1, "", kattis_usage},
        {CHECKER_KATTIS_PATH, {"--Help"}, 1, "", kattis_usage},
        {CHECKER_CMS_PATH, {"--help", "--version"}, 1, "", cms_usage},
        {CHECKER_CMS_PATH, {"-V"}, 1, "", cms_usage},
        {VALIDATOR_PATH, {"-h"}, 2, "", text_stream("validator: unknown argument '-h'\nTry 'validator --help'.\n")},
        {DERIVATIVE_JUDGE_PATH, {"generate", "--version", "--seed", "1"}, 2, "",
         text_stream("derivative-judge generate: unknown argument '--version'\nTry 'derivative-judge generate --help'.\n")},
    };
    for (const other_case& c : cases) {
        run_options o;
        o.input_bytes = "12 3\n";
        const run_result r = run(c.path, c.arguments, o);
        EXPECT_EQ(r.exit_status, c.status) << c.path << " " << c.arguments[0];
        EXPECT_EQ(r.output, c.output) << c.path << " " << c.arguments[0];
        EXPECT_EQ(r.errors, c.errors) << c.path << " " << c.arguments[0];
    }
}

}  // namespace
