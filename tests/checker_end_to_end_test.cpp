// The built checker as a process on small files made here: standard output bytes and
// exit status per case.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "memory_bound.h"
#include "run_program.h"

namespace {

using solver::testing::run_options;
using solver::testing::run_program;
using solver::testing::run_result;

class CheckerEndToEnd : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        char name[] = "/tmp/checker-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    std::string file(const std::string& name, const std::string& content) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    run_result check(std::vector<std::string> arguments) {
        run_options o;
        o.arguments = std::move(arguments);
        return run_program(CHECKER_PATH, o);
    }
    run_result compare(const std::string& output, const std::string& answer) {
        return check({dir + "/missing-input", file("out", output), file("ans", answer)});
    }
};

const std::string CORRECT = "10\nCorrect solution \n";
std::string wrong(const std::string& values) { return "0\nWrogn output \n" + values + "\n"; }

TEST_F(CheckerEndToEnd, ArgumentCount) {
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"a", "b"}, {"a", "b", "c", "d"}}) {
        const run_result r = check(args);
        EXPECT_EQ(r.output, "Argument error \n");
        EXPECT_EQ(r.exit_status, 0);
    }
}

TEST_F(CheckerEndToEnd, FilesThatCannotBeOpened) {
    const std::string ans = file("ans", "5\n"), out = file("out", "5\n");
    const std::string gone = dir + "/no such file";
    run_result r = check({gone, gone, gone + "2"});
    EXPECT_EQ(r.output, "0\nCannot open output file " + gone + "\n");
    EXPECT_EQ(r.exit_status, 0);
    r = check({ans, out, gone});
    EXPECT_EQ(r.output, "0\nCannot open solution file " + gone + "\n");
    EXPECT_EQ(r.exit_status, 0);
    r = check({gone, out, ans});  // the input file is never opened
    EXPECT_EQ(r.output, CORRECT);
}

struct verdict_case {
    std::string output, answer, verdict;
};

TEST_F(CheckerEndToEnd, Verdicts) {
    const std::string hundred(100, '7');
    const verdict_case cases[] = {
        {"  42\n", " 42\r\n", CORRECT},
        {"7 8 9\n", "7", CORRECT},
        {"-5", "5", wrong("-5 5")},
        {"+007", "7", CORRECT},
        {"80\n", " 80\r\n", CORRECT},            // the solver's right-aligned CR LF line
        {"6", "  6\r\n", CORRECT},
        {"\t\v\f\r\n 5", "5", CORRECT},
        {"12abc", "12", CORRECT},               // the number ends at the first non-digit
        {"12.7", "12", CORRECT},
        {"2147483647", "-2147483648", wrong("2147483647 -2147483648")},
        {"81\n", " 80\r\n", wrong("81 80")},
        // Beyond 32 bits every digit counts.
        {"9523075842834432", "9523075842834432\r\n", CORRECT},
        {"9523075842834433", "9523075842834432\r\n", wrong("9523075842834433 9523075842834432")},
        {"4294967296", "0", wrong("4294967296 0")},
        {"123456789012345678901234567890", "123456789012345678901234567891",
         wrong("123456789012345678901234567890 123456789012345678901234567891")},
        {"-99999999999999999999", "-99999999999999999999", CORRECT},
        {"-99999999999999999999", "99999999999999999999", wrong("-99999999999999999999 99999999999999999999")},
        {"12600000000000000000", "12600000000000000000\r\n", CORRECT},
        {"126000000000000000000", "12600000000000000000\r\n", wrong("126000000000000000000 12600000000000000000")},
        {"000000000000000000000000000000000042", "42", CORRECT},
        {"-0", "0", CORRECT},
        {"-000", "+0", CORRECT},
        {"-0012", "-12", CORRECT},
        // No integer at the start never equals anything, not even another such file.
        {"", "", wrong("none none")},
        {"   \n", "5", wrong("none 5")},
        {"abc", "5", wrong("none 5")},
        {"- 5", "5", wrong("none 5")},
        {"+", "0", wrong("none 0")},
        {"200", "Runtime error 200 at 0002:003A.\r\n", wrong("200 none")},
        // A long value is compared exactly and shown shortened.
        {hundred, hundred, CORRECT},
        {hundred + "6", hundred + "7", wrong(std::string(40, '7') + "...[101 digits] " + std::string(40, '7') + "...[101 digits]")},
    };
    for (const verdict_case& c : cases) {
        const run_result r = compare(c.output, c.answer);
        EXPECT_EQ(r.output, c.verdict) << "output '" << c.output << "' answer '" << c.answer << "'";
        EXPECT_EQ(r.exit_status, 0);
    }
}

TEST_F(CheckerEndToEnd, TheSameFileAsOutputAndAnswer) {
    const std::string f = file("both", " 80\r\n");
    EXPECT_EQ(check({f, f, f}).output, CORRECT);
}

TEST_F(CheckerEndToEnd, ADirectoryHoldsNoInteger) {
    const std::string ans = file("ans", "5\n");
    EXPECT_EQ(check({dir, dir, ans}).output, wrong("none 5"));
}

// 50 MB of digits, and 50 MB of blanks before a number: read through in bounded memory.
TEST_F(CheckerEndToEnd, HugeFilesInBoundedMemory) {
    const size_t size = 50u << 20;
    const std::string digits = file("digits", std::string(size, '9'));
    const std::string blanks = file("blanks", std::string(size, ' ') + "42\n");
    const std::string ans = file("ans", "42\n");
    run_result r = check({ans, digits, digits});
    EXPECT_EQ(r.output, CORRECT);
    EXPECT_LT(r.peak_rss_kib, solver::testing::RSS_BOUND_KIB);
    r = check({ans, blanks, ans});
    EXPECT_EQ(r.output, CORRECT);
    EXPECT_LT(r.peak_rss_kib, solver::testing::RSS_BOUND_KIB);
    r = check({ans, digits, ans});
    EXPECT_EQ(r.output, wrong(std::string(40, '9') + "...[" + std::to_string(size) + " digits] 42"));
}

}  // namespace
