// The organisers' programs as processes: validator's exit status and reason on each
// kind of input and command line.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "emulator.h"
#include "memory_bound.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using solver::testing::run_options;
using solver::testing::run_program;
using solver::testing::run_result;
using solver::testing::stderr_kind;
using solver::testing::stdin_kind;

run_result run(const char* program, std::vector<std::string> arguments, const std::string& input = "") {
    run_options o;
    o.arguments = std::move(arguments);
    o.input_bytes = input;
    o.errors = stderr_kind::pipe;
    return run_program(program, o);
}

run_result validate(const std::string& input, std::vector<std::string> flags = {}) {
    return run(VALIDATOR_PATH, std::move(flags), input);
}

std::string file_bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

TEST(ValidatorEndToEnd, StatusAndReason) {
    const struct { std::string input; std::vector<std::string> flags; int status; std::string errors; } cases[] = {
        {file_bytes(SAMPLES_DIR "/sample.in"), {"--crlf"}, 42, ""},
        {"12 3\n", {}, 42, ""},
        {"12  3\n", {}, 43, "line 1, column 4: two blanks between x and n\n"},
        {"12 3\n", {"--x-min", "100"}, 43, "line 1, column 1: x = 12 is below --x-min 100\n"},
        {"0.5 1\n", {}, 43, "the solver ends with Runtime error 200 at 0002:003A.\n"},
        {"-4 1\n", {"--n-max", "1"}, 43, "the solver ends with Runtime error 207 at 0002:0022.\n"},
    };
    for (const auto& c : cases) {
        const run_result r = validate(c.input, c.flags);
        EXPECT_EQ(r.exit_status, c.status) << c.input;
        EXPECT_EQ(r.errors, c.errors) << c.input;
        EXPECT_EQ(r.output, "") << c.input;
    }
}

TEST(ValidatorEndToEnd, ABadCommandLineIsTheOrganisersMistake) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frob"}, {"12"}, {"--x-min"}, {"--x-min", "abc"}, {"--n-min", "5", "--n-max", "3"}, {"--max-candidates", "-1"},
    };
    for (const auto& flags : bad) {
        const run_result r = validate("12 3\n", flags);
        EXPECT_EQ(r.exit_status, 2) << flags[0];
        EXPECT_EQ(r.errors.rfind("validator: ", 0), 0u) << r.errors;
        EXPECT_NE(r.errors.find("Try 'validator --help'."), std::string::npos) << r.errors;
        EXPECT_EQ(r.output, "");
    }
    const run_result help = validate("", {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.output.find("usage: validator"), std::string::npos);
    EXPECT_NE(help.output.find("--max-candidates C"), std::string::npos);
    const run_result version = validate("", {"--version"});
    EXPECT_EQ(version.exit_status, 0);
    EXPECT_EQ(version.output.rfind("validator (derivative judge) ", 0), 0u) << version.output;
}

// 200 MB of digits: refused at the 65th byte, in a few megabytes, without reading on.
TEST(ValidatorEndToEnd, TwoHundredMegabytesOfDigits) {
    run_options o;
    o.input = stdin_kind::generated_pipe;
    o.generated_pattern = "1234567890";
    o.generated_repeats = 20000000;
    o.errors = stderr_kind::pipe;
    const run_result r = run_program(VALIDATOR_PATH, o);
    EXPECT_EQ(r.exit_status, 43);
    EXPECT_EQ(r.errors,
              "line 1, column 65: x has more than 64 bytes; the solver's reader takes at most 64 for x and would split it\n");
    EXPECT_LT(r.peak_rss_kib, solver::testing::RSS_BOUND_KIB);
}

TEST(ValidatorEndToEnd, StandardInputThatCannotBeRead) {
    run_options o;
    o.input = stdin_kind::path;
    o.input_path = "/";
    o.errors = stderr_kind::pipe;
    const run_result r = run_program(VALIDATOR_PATH, o);
    EXPECT_EQ(r.exit_status, 43);
    EXPECT_EQ(r.errors, "standard input cannot be read: Is a directory\n");
}

}  // namespace
