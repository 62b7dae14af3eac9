// The built checker as a process on small files made here: standard output bytes and
// exit status per case.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "memory_bound.h"
#include "platform_expectations.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace {

using solver::testing::run_options;
using solver::testing::run_program;
using solver::testing::run_result;
using solver::testing::text_stream;
using solver::testing::stdout_kind;

class CheckerEndToEnd : public solver::testing::scratch_folder {
protected:
    run_result check(std::vector<std::string> arguments) {
        run_options o;
        o.arguments = std::move(arguments);
        return run_program(CHECKER_PATH, o);
    }
    run_result compare(const std::string& output, const std::string& answer) {
        return check({dir + "/missing-input", file("out", output), file("ans", answer)});
    }
};

// The checker's standard output is a text stream: CR LF line ends on Windows.
const std::string CORRECT = text_stream("10\nCorrect solution \n");
std::string wrong(const std::string& values) { return text_stream("0\nWrogn output \n" + values + "\n"); }

TEST_F(CheckerEndToEnd, ArgumentCount) {
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"a", "b"}, {"a", "b", "c", "d"}}) {
        const run_result r = check(args);
        EXPECT_EQ(r.output, text_stream("Argument error \n"));
        EXPECT_EQ(r.exit_status, 0);
    }
}

TEST_F(CheckerEndToEnd, FilesThatCannotBeOpened) {
    const std::string ans = file("ans", "5\n"), out = file("out", "5\n");
    const std::string gone = dir + "/no such file";
    run_result r = check({gone, gone, gone + "2"});
    EXPECT_EQ(r.output, text_stream("0\nCannot open output file " + gone + "\n"));
    EXPECT_EQ(r.exit_status, 0);
    r = check({ans, out, gone});
    EXPECT_EQ(r.output, text_stream("0\nCannot open solution file " + gone + "\n"));
    EXPECT_EQ(r.exit_status, 0);
    r = check({gone, out, ans});  // the input file is never opened
    EXPECT_EQ(r.output, CORRECT);
}

// The names reach the checker as the command line gives them: a blank, a quote, a
// backslash before the closing quote of a quoted argument (on Windows, where the
// program splits its command line itself), or a wildcard are no part of any rule, and
// a missing file's name comes back unchanged.
TEST_F(CheckerEndToEnd, FileNamesAsTheCommandLineGivesThem) {
    const std::string ans = file("ans", "5\n");
    for (const char* name :
         {"two  blanks", "a \"quoted\" name", "ends in a backslash\\", "*", "?.out", "%PATH%", "$HOME", "-", "a'b"}) {
        const std::string gone = dir + "/" + name;
        const run_result r = check({gone, gone, ans});
        EXPECT_EQ(r.output, text_stream("0\nCannot open output file " + gone + "\n")) << name;
    }
    const std::string spaced = file("with blanks.out", " 5\r\n");
    EXPECT_EQ(check({spaced, spaced, ans}).output, CORRECT);
}

// SIGPIPE is ignored: a standard output whose reader has gone before anything is
// written loses the verdict unreported, and the exit status stays 0.
TEST_F(CheckerEndToEnd, AStandardOutputWhoseReaderHasGone) {
    const std::string five = file("five", "5\n"), six = file("six", "6\n"), gone = dir + "/gone";
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {gone, gone, five}, {gone, five, gone}, {gone, five, five}, {gone, five, six}}) {
        run_options o;
        o.arguments = args;
        o.output = stdout_kind::closed_pipe;
        const run_result r = run_program(CHECKER_PATH, o);
        EXPECT_EQ(r.signal, 0) << args.size() << " arguments";
        EXPECT_EQ(r.exit_status, 0) << args.size() << " arguments";
    }
}

struct verdict_case {
    std::string output, answer, verdict;
};

TEST_F(CheckerEndToEnd, Verdicts) {
    const std::string hundred(100, '7'), forty7(40, '7');
    std::string counting;  // 1234567890 ten times
    for (int i = 0; i < 100; ++i) counting += char('0' + (i + 1) % 10);
    const std::string forty = counting.substr(0, 40);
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
        // A long value is compared exactly and shown shortened; when the shown digits
        // are the same, the line adds where the values differ.
        {hundred, hundred, CORRECT},
        {hundred + "6", hundred + "7",
         wrong(forty7 + "...[101 digits] " + forty7 +
               "...[101 digits] at digit 101: ...7777777777[6] vs ...7777777777[7]")},
        {hundred, hundred + "7",
         wrong(forty7 + "...[100 digits] " + forty7 +
               "...[101 digits] at digit 101: ...7777777777[] vs ...7777777777[7]")},
        {"-000" + counting, "-" + counting.substr(0, 44) + "0" + counting.substr(45),
         wrong("-" + forty + "...[100 digits] -" + forty +
               "...[100 digits] at digit 45: ...5678901234[5]678901234... vs ...5678901234[0]678901234...")},
        {counting.substr(0, 50), counting.substr(0, 44) + "0" + counting.substr(45, 5),
         wrong(forty + "...[50 digits] " + forty +
               "...[50 digits] at digit 45: ...5678901234[5]67890 vs ...5678901234[0]67890")},
        {forty + "1", forty + "2",
         wrong(forty + "...[41 digits] " + forty + "...[41 digits] at digit 41: ...1234567890[1] vs ...1234567890[2]")},
        {forty, forty + "2",
         wrong(forty + " " + forty + "...[41 digits] at digit 41: ...1234567890[] vs ...1234567890[2]")},
        // Where the shown digits tell the difference, or only the sign differs, nothing is added.
        {hundred, std::string(39, '7') + "6" + std::string(60, '7'),
         wrong(forty7 + "...[100 digits] " + std::string(39, '7') + "6...[100 digits]")},
        {"-" + hundred, hundred, wrong("-" + forty7 + "...[100 digits] " + forty7 + "...[100 digits]")},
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

// POSIX opens a directory, which holds no integer; Windows cannot open it.
TEST_F(CheckerEndToEnd, ADirectoryHoldsNoInteger) {
    const std::string ans = file("ans", "5\n");
    EXPECT_EQ(check({dir, dir, ans}).output, solver::testing::DIRECTORY_OPENS_AS_A_FILE
                                                 ? wrong("none 5")
                                                 : text_stream("0\nCannot open output file " + dir + "\n"));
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
