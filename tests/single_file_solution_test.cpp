// The solver as one source file, which packages carry as their accepted solution:
// compiled with each judging system's own command, it gives the built solver's bytes
// and exit status on a generated set, the run-time errors and both arithmetic modes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "generate/generated_set.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace {

using solver::testing::run_options;
using solver::testing::run_program;
using solver::testing::run_result;

struct judge_compiler {
    const char* judge;
    std::string command;  // followed by -o PROGRAM SOURCE
};

void PrintTo(const judge_compiler& c, std::ostream* os) { *os << c.command; }

// DOMjudge's default C++ build (g++'s own default standard, gnu++17 for g++ 12);
// problemtools'; and the two standards a contest may set, with either compiler.
const judge_compiler COMPILERS[] = {
    {"domjudge", std::string(GXX_PATH) + " -x c++ -Wall -O2 -static -pipe"},
    {"problemtools", std::string(GXX_PATH) + " -g -O2 -std=gnu++23 -static"},
    {"gxx_gnu17", std::string(GXX_PATH) + " -O2 -std=gnu++17 -static"},
    {"gxx_gnu20", std::string(GXX_PATH) + " -O2 -std=gnu++20 -static"},
    {"clang_gnu17", std::string(CLANG_PATH) + " -O2 -std=gnu++17 -static"},
    {"clang_gnu20", std::string(CLANG_PATH) + " -O2 -std=gnu++20 -static"},
};

// Inputs beside the generated set: every road to a run-time error report, a line
// without its end, an empty input.
const char* const EXTRA_INPUTS[] = {
    "12 3\r\n", "", "6", "abc 3\n", "1e400 3\n", "0.5 1\n", "-4 1\n", "6 2147483648\n", "2.5 1\n", "8 27\n",
};

std::vector<std::string> inputs() {
    std::vector<std::string> all(std::begin(EXTRA_INPUTS), std::end(EXTRA_INPUTS));
    for (const organiser::generated_test& t : organiser::generate_test_set(1, 40, {}).tests) all.push_back(t.bytes);
    return all;
}

class SingleFileSolution : public solver::testing::scratch_folder,
                           public ::testing::WithParamInterface<judge_compiler> {};

TEST_P(SingleFileSolution, CompilesAndAnswersAsTheSolver) {
    const std::string program = dir + "/solver";
    const std::string log = dir + "/compiler.txt";
    const std::string command = GetParam().command + " -o '" + program + "' '" SOLVER_SINGLE_FILE "' >'" + log + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream messages(log);
    const std::string text((std::istreambuf_iterator<char>(messages)), std::istreambuf_iterator<char>());
    EXPECT_EQ(text.find("error"), std::string::npos) << text;

    for (const std::string& input : inputs())
        for (const char* mode : {"87=Y", "87=N"}) {
            run_options o;
            o.input_bytes = input;
            o.environment = {mode};
            const run_result expected = run_program(SOLVER_PATH, o);
            const run_result got = run_program(program, o);
            EXPECT_EQ(got.output, expected.output) << mode << " " << input;
            EXPECT_EQ(got.exit_status, expected.exit_status) << mode << " " << input;
        }
}

INSTANTIATE_TEST_SUITE_P(Judges, SingleFileSolution, ::testing::ValuesIn(COMPILERS),
                         [](const ::testing::TestParamInfo<judge_compiler>& info) { return info.param.judge; });

}  // namespace
