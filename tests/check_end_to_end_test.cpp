// derivative-judge check as a process: a generated set and hand-made broken tests
// reported line by line with their causes, the summary of the bounds, the exit
// status, and the JSON read back into the same report.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "check/check_json.h"
#include "check/literal_search.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace {

using solver::testing::run_options;
using solver::testing::run_program;
using solver::testing::run_result;
using solver::testing::stderr_kind;

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class CheckEndToEnd : public solver::testing::scratch_folder {
protected:
    static run_result judge(std::vector<std::string> args) {
        run_options o;
        o.arguments = std::move(args);
        o.errors = stderr_kind::pipe;
        return run_program(DERIVATIVE_JUDGE_PATH, o);
    }
    // A generated set of 13 tests, one of each class, the heaviest search bounded.
    std::string generated() {
        const std::string set = dir + "/set";
        EXPECT_EQ(judge({"generate", "--seed", "1", "--count", "13", "--max-candidates", "5000000", "--out", set})
                      .exit_status,
                  0);
        return set;
    }
};

// Hand-made tests, each broken in its own way, and the cause that its line must give.
struct broken_test {
    const char* name;
    const char* bytes;
    const char* cause;
};
const broken_test BROKEN[] = {
    {"below-one.in", "0.5 1\n",
     "invalid: the solver ends with Runtime error 200 at 0002:003A. (x below 1: no divisor candidate, division by "
     "zero)"},
    {"negative.in", "-4 1\n",
     "invalid: the solver ends with Runtime error 207 at 0002:0022. (x negative: no square root, invalid "
     "floating-point operation)"},
    {"two-blanks.in", "12  3\n", "invalid: line 1, column 4: two blanks between x and n"},
    {"junk.in", "\x01\xFF junk\n", "invalid: line 1, column 1: x begins with the byte 01h"},
    {"empty.in", "", "invalid: "},
    {"too-heavy.in", "1152920679436255616 1\n", "invalid: the test's searches pass more than --max-candidates 5000000"},
};

TEST_F(CheckEndToEnd, AGeneratedSetAndBrokenTests) {
    const std::string set = generated();
    const run_result clean = judge({"check", "--max-candidates", "5000000", set});
    EXPECT_EQ(clean.exit_status, 0) << clean.output << clean.errors;
    EXPECT_NE(clean.output.find("\n13 tests, 13 valid, 0 invalid\n"), std::string::npos) << clean.output;

    std::vector<std::string> args = {"check", "--max-candidates", "5000000", "--n-max", "2147483647", set};
    for (const broken_test& b : BROKEN) args.push_back(file(b.name, b.bytes));
    const run_result r = judge(args);
    EXPECT_EQ(r.exit_status, 1) << r.errors;
    EXPECT_EQ(r.errors, "");
    const std::vector<std::string> lines = lines_of(r.output);
    ASSERT_GT(lines.size(), 1 + 13 + std::size(BROKEN));
    EXPECT_EQ(lines[0].rfind("test ", 0), 0u) << lines[0];
    for (size_t k = 0; k < 13; ++k) {
        EXPECT_EQ(lines[1 + k].rfind(set + "/", 0), 0u) << lines[1 + k];
        EXPECT_TRUE(lines[1 + k].ends_with("  valid")) << lines[1 + k];
    }
    EXPECT_NE(lines[1].find("  12  "), std::string::npos) << lines[1];  // 001-sample: 12 3, answer 80
    EXPECT_NE(lines[1].find("  80  "), std::string::npos) << lines[1];
    for (size_t k = 0; k < std::size(BROKEN); ++k) {
        const std::string& line = lines[1 + 13 + k];
        EXPECT_EQ(line.rfind(dir + "/" + BROKEN[k].name, 0), 0u) << line;
        EXPECT_NE(line.find(BROKEN[k].cause), std::string::npos) << line;
    }
    const std::string& out = r.output;
    for (const char* expected :
         {"Bounds, over the 13 valid tests", "  n           seen ", "allowed - .. 2147483647; the greatest allowed is never reached",
          "  candidates  seen 0 .. ", "allowed - .. 5000000", "Classes present: sample 1, small 1,",
          "A plain literal search: ", "\n19 tests, 13 valid, 6 invalid\n"})
        EXPECT_NE(out.find(expected), std::string::npos) << expected << " in\n" << out;
    EXPECT_EQ(out.find("Classes absent"), std::string::npos) << out;  // the set has every class

    // A path that cannot be read is named, and the others are still checked.
    const run_result missing = judge({"check", dir + "/none", set});
    EXPECT_EQ(missing.exit_status, 1);
    EXPECT_EQ(missing.errors, "derivative-judge check: " + dir + "/none: cannot be opened\n");
    EXPECT_NE(missing.output.find("\n13 tests, 13 valid, 0 invalid\n"), std::string::npos);
}

// --json: the same report, which reads back into itself and writes the same bytes.
TEST_F(CheckEndToEnd, JsonRoundTrips) {
    const std::string set = generated();
    std::vector<std::string> args = {"check", "--json", "--max-candidates", "5000000", "--x-max", "1000000000000000000000000000000", set};
    for (const broken_test& b : BROKEN) args.push_back(file(b.name, b.bytes));
    const run_result r = judge(args);
    EXPECT_EQ(r.exit_status, 1) << r.errors;
    organiser::set_report report;
    ASSERT_EQ(organiser::report_from_json(r.output, report), "") << r.output;
    EXPECT_EQ(organiser::report_json(report), r.output);
    ASSERT_EQ(report.tests.size(), 13 + std::size(BROKEN));
    EXPECT_EQ(report.tests[0].x, "12");
    EXPECT_EQ(report.tests[0].n, "3");
    EXPECT_EQ(report.tests[0].answer, "80");
    EXPECT_EQ(report.tests[0].test_class, "sample");
    for (size_t k = 0; k < std::size(BROKEN); ++k) {
        const organiser::checked_test& t = report.tests[13 + k];
        EXPECT_FALSE(t.valid);
        EXPECT_NE(("invalid: " + t.reason).find(BROKEN[k].cause), std::string::npos) << t.reason;
    }
    ASSERT_EQ(report.bounds.size(), 3u);
    EXPECT_EQ(report.bounds[0].allowed_greatest, "1000000000000000000000000000000");
    EXPECT_FALSE(report.bounds[0].greatest_reached);
    EXPECT_GT(report.seconds_per_candidate, 0);
    // The text table says the same of every test.
    args.erase(args.begin() + 1);
    const std::vector<std::string> lines = lines_of(judge(args).output);
    for (size_t k = 0; k < report.tests.size(); ++k) {
        EXPECT_EQ(lines[1 + k].rfind(report.tests[k].name, 0), 0u);
        EXPECT_TRUE(lines[1 + k].ends_with(report.tests[k].valid ? "valid" : report.tests[k].reason)) << lines[1 + k];
    }
    // What is not a report is refused with a reason.
    for (const char* text : {"", "{}", "[1]", "{\"seconds_per_candidate\": \"fast\"}"})
        EXPECT_NE(organiser::report_from_json(text, report), "") << text;
}

TEST_F(CheckEndToEnd, ABadCommandLine) {
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"check"}, {"check", "--frob", dir}, {"check", "--x-min", "5", "--x-max", "2", dir}, {"check", ""}}) {
        const run_result r = judge(args);
        EXPECT_EQ(r.exit_status, 2) << args.back();
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.errors.rfind("derivative-judge check: ", 0), 0u) << r.errors;
    }
}

// The calibration's prime has no divisor: its literal search passes every candidate
// from floor(sqrt(999999999989)) = 999999 down to 2.
TEST(LiteralSearch, CalibrationAndCounts) {
    EXPECT_EQ(organiser::literal_search_candidates(organiser::CALIBRATION_PRIME), organiser::CALIBRATION_CANDIDATES);
    EXPECT_EQ(organiser::literal_search_candidates(12), 1u);                 // 3 divides 12
    EXPECT_EQ(organiser::literal_search_candidates(97), 8u);                 // 9 down to 2
    EXPECT_EQ(organiser::literal_search_candidates(3), 0u);                  // no candidate
    EXPECT_GT(organiser::seconds_per_literal_candidate(0.001), 0);
}

}  // namespace
