// The built judging-system adapters as processes on small files made here: exit
// status, standard output, standard error and the Kattis feedback file per case.

#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "memory_bound.h"
#include "platform_expectations.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace {

using solver::testing::run_options;
using solver::testing::run_program;
using solver::testing::run_result;
using solver::testing::stderr_kind;
using solver::testing::stdin_kind;
using solver::testing::stdout_kind;
using solver::testing::beyond_ascii;
using solver::testing::DIRECTORY_AS_A_FILE;
using solver::testing::PREFERRED_SEPARATOR;
using solver::testing::text_stream;

const std::string REPORT = "Runtime error 200 at 0002:003A.\r\n";  // an answer file holding the solver's report

class AdapterEndToEnd : public solver::testing::scratch_folder {
protected:
    std::string directory(const std::string& name) {
        const std::string path = dir + "/" + name;
        std::filesystem::create_directory(path);
        return path;
    }
    std::string missing() const { return dir + "/no such file"; }
    static std::string slurp(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    static run_result run(const char* program, std::vector<std::string> arguments, run_options o = {}) {
        o.arguments = std::move(arguments);
        if (o.errors == stderr_kind::inherit) o.errors = stderr_kind::pipe;
        return run_program(program, o);
    }
};

// checker-kattis -----------------------------------------------------------------

class KattisEndToEnd : public AdapterEndToEnd {
protected:
    std::string feedback;  // the feedback directory of the last run
    std::string judge_message() const { return slurp(feedback + "/judgemessage.txt"); }
    // The contestant's OUTPUT on standard input (a file), the answer file given.
    run_result kattis_file(const std::string& answer_path, const std::string& output) {
        run_options o;
        o.input_bytes = output;
        return kattis(answer_path, o);
    }
    run_result kattis(const std::string& answer_path, run_options o) {
        feedback = directory("feedback");
        std::remove((feedback + "/judgemessage.txt").c_str());
        return run(CHECKER_KATTIS_PATH, {missing(), answer_path, feedback}, o);
    }
    run_result kattis(const std::string& output, const std::string& answer) {
        return kattis_file(file("ans", answer), output);
    }
};

TEST_F(KattisEndToEnd, Equal) {
    for (const auto& [output, answer] : std::vector<std::pair<std::string, std::string>>{
             {"80\n", " 80\r\n"}, {"  42 7", "42"}, {"+007", "7"}, {"-0", "0"}}) {
        const run_result r = kattis(output, answer);
        EXPECT_EQ(r.exit_status, 42) << output;
        EXPECT_EQ(judge_message(), "Correct solution\n");
        EXPECT_EQ(r.errors, "");
        EXPECT_EQ(r.output, "");
    }
}

TEST_F(KattisEndToEnd, Different) {
    run_result r = kattis("81\n", " 80\r\n");
    EXPECT_EQ(r.exit_status, 43);
    EXPECT_EQ(judge_message(), "Wrogn output 81 80\n");
    EXPECT_EQ(r.errors, "");
    r = kattis("-5", "5");
    EXPECT_EQ(r.exit_status, 43);
    EXPECT_EQ(judge_message(), "Wrogn output -5 5\n");
    const std::string hundred(100, '7'), forty(40, '7');
    r = kattis(hundred + "6", hundred + "7");
    EXPECT_EQ(r.exit_status, 43);
    EXPECT_EQ(judge_message(), "Wrogn output " + forty + "...[101 digits] " + forty +
                                   "...[101 digits] at digit 101: ...7777777777[6] vs ...7777777777[7]\n");
}

// The flag strict: the output's tokens must be the answer's, white space aside; the
// answer in the exponent form is matched by its own text only. The answer's faults
// stay judge errors; other flags change nothing.
TEST_F(KattisEndToEnd, TheStrictFlag) {
    const std::string huge = "-9.15556748942539625E+0038\n";
    const struct {
        std::string output, answer;
        int status;
        std::string message;
    } cases[] = {
        {" 80\n", " 80\n", 42, "Correct solution"},
        {"80", " 80\r\n", 42, "Correct solution"},
        {"\n\t80  \n\n", "80\n", 42, "Correct solution"},
        {huge, huge, 42, "Correct solution"},
        {"-9.15556748942539625E+0038", huge, 42, "Correct solution"},
        {"-9\n", huge, 43, "Wrogn output: token 1 is not the answer's"},
        {"-9.15556748942539625e+0038\n", huge, 43, "Wrogn output: token 1 is not the answer's"},
        {"80 x\n", "80\n", 43, "Wrogn output: token 2 is not the answer's"},
        {"80x\n", "80\n", 43, "Wrogn output: token 1 is not the answer's"},
        {"8\n", "80\n", 43, "Wrogn output: token 1 is not the answer's"},
        {"+80\n", "80\n", 43, "Wrogn output: token 1 is not the answer's"},
        {"", "80\n", 43, "Wrogn output: token 1 is not the answer's"},
        {"81\n", "80\n", 43, "Wrogn output: token 1 is not the answer's"},
    };
    for (const auto& c : cases) {
        run_options o;
        o.input_bytes = c.output;
        feedback = directory("feedback");
        std::remove((feedback + "/judgemessage.txt").c_str());
        const run_result r = run(CHECKER_KATTIS_PATH, {missing(), file("ans", c.answer), feedback, "x", "strict"}, o);
        EXPECT_EQ(r.exit_status, c.status) << c.output;
        EXPECT_EQ(judge_message(), c.message + "\n") << c.output;
    }
    run_options o;
    o.input_bytes = "80";
    const run_result no_integer = run(CHECKER_KATTIS_PATH, {missing(), file("ans", "x y\n"), feedback, "strict"}, o);
    EXPECT_EQ(no_integer.exit_status, 1);
    EXPECT_EQ(no_integer.errors, text_stream("No integer in solution file " + dir + "/ans\n"));
    o.input_bytes = "80 x";
    EXPECT_EQ(run(CHECKER_KATTIS_PATH, {missing(), file("ans", "80\n"), feedback, "stricter"}, o).exit_status, 42);
}

TEST_F(KattisEndToEnd, NoIntegerInTheOutputIsAWrongAnswer) {
    for (const std::string output : {"", "   \n", "abc", "- 5", REPORT.c_str()}) {
        const run_result r = kattis(output, "80");
        EXPECT_EQ(r.exit_status, 43) << output;
        EXPECT_EQ(judge_message(), "Wrogn output none 80\n");
    }
}

TEST_F(KattisEndToEnd, NoIntegerInTheAnswerIsAJudgeError) {
    for (const std::string output : {"80", ""}) {
        for (const std::string answer : {"", "  \r\n", "x", REPORT.c_str()}) {
            const run_result r = kattis(output, answer);
            EXPECT_EQ(r.exit_status, 1) << "'" << output << "' '" << answer << "'";
            EXPECT_EQ(r.errors, text_stream("No integer in solution file " + dir + "/ans\n"));
        }
    }
    const run_result r = kattis_file(directory("a directory"), "80");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.errors, text_stream(DIRECTORY_AS_A_FILE + ("solution file " + dir) + "/a directory\n"));
}

// A judgemessage.txt left in the feedback directory (by an earlier run, or by the
// judging system) is replaced by this run's message, not added to, even one longer
// than any message of this program.
TEST_F(KattisEndToEnd, AnEarlierJudgeMessageIsReplaced) {
    const std::string ans = file("ans", "80");
    for (const auto& [output, message] : std::vector<std::pair<std::string, std::string>>{
             {"81", "Wrogn output 81 80\n"}, {"80", "Correct solution\n"}}) {
        feedback = directory("feedback");
        file("feedback/judgemessage.txt", "Wrogn output 1234567890 80, a longer message of an earlier run\n" +
                                              std::string(5000, 'x'));
        run_options o;
        o.input_bytes = output;
        const run_result r = run(CHECKER_KATTIS_PATH, {missing(), ans, feedback}, o);
        EXPECT_EQ(r.exit_status, output == "80" ? 42 : 43);
        EXPECT_EQ(judge_message(), message);
    }
}

// The longest messages there are (two long negative values that agree beyond their
// shown digits, with digits on both sides of the difference) stay within the 2,000
// bytes of judgemessage.txt that DOMjudge shows.
TEST_F(KattisEndToEnd, ALongMessageIsBounded) {
    std::string counting;  // 1234567890, repeated
    for (int i = 0; i < 100000; ++i) counting += char('0' + (i + 1) % 10);
    const std::string other = counting.substr(0, 50000) + "0" + counting.substr(50001);
    const run_result r = kattis("-" + counting, "-" + other);
    EXPECT_EQ(r.exit_status, 43);
    const std::string shown = "-" + counting.substr(0, 40) + "...[100000 digits]";
    const std::string message = judge_message();
    EXPECT_EQ(message, "Wrogn output " + shown + " " + shown +
                           " at digit 50001: ...1234567890[1]234567890... vs ...1234567890[0]234567890...\n");
    EXPECT_LE(message.size(), 2000u);
}

// The feedback directory named with a trailing '/' (as judging systems often pass it)
// is the same directory, and the file is named without a doubled '/'.
TEST_F(KattisEndToEnd, AFeedbackDirectoryWithATrailingSlash) {
    const std::string ans = file("ans", "80");
    feedback = directory("feedback");
    run_options o;
    o.input_bytes = "81";
    run_result r = run(CHECKER_KATTIS_PATH, {missing(), ans, feedback + "/"}, o);
    EXPECT_EQ(r.exit_status, 43);
    EXPECT_EQ(judge_message(), "Wrogn output 81 80\n");
    const std::string taken = directory("taken");
    directory("taken/judgemessage.txt");
    r = run(CHECKER_KATTIS_PATH, {missing(), ans, taken + "/"}, o);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.errors, text_stream("Cannot write feedback file " + taken + "/judgemessage.txt\n"));
}

TEST_F(KattisEndToEnd, MissingAnswerFile) {
    const run_result r = kattis_file(missing(), "80");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.errors, text_stream("Cannot open solution file " + missing() + "\n"));
    EXPECT_EQ(judge_message(), "");
}

TEST_F(KattisEndToEnd, ArgumentCount) {
    const std::string ans = file("ans", "80"), fb = directory("feedback");
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"in"}, {"in", ans}}) {
        run_options o;
        o.input_bytes = "80";
        const run_result r = run(CHECKER_KATTIS_PATH, args, o);
        EXPECT_EQ(r.exit_status, 1) << args.size() << " arguments";
        EXPECT_EQ(r.errors,
                  text_stream("Argument error (usage: checker-kattis input_file answer_file feedback_dir [arguments...] < output)\n"));
    }
    // Further arguments (validator flags such as case_sensitive) are ignored.
    run_options o;
    o.input_bytes = "80";
    const run_result r = run(CHECKER_KATTIS_PATH, {"in", ans, fb, "case_sensitive", "space_change_sensitive"}, o);
    EXPECT_EQ(r.exit_status, 42);
}

// The feedback directory as the judging system names it: with or without a trailing
// separator, and on Windows with backslashes or slashes.
TEST_F(KattisEndToEnd, FeedbackDirectoryWithEitherSeparator) {
    const std::string ans = file("ans", "80"), fb = directory("feedback");
    std::vector<std::string> names = {fb, fb + "/"};
#ifdef _WIN32
    for (const std::string& n : {fb + "\\", dir + "\\feedback", dir + "\\feedback\\"}) names.push_back(n);
#endif
    for (const std::string& name : names) {
        std::remove((fb + "/judgemessage.txt").c_str());
        run_options o;
        o.input_bytes = "81";
        const run_result r = run(CHECKER_KATTIS_PATH, {"in", ans, name}, o);
        EXPECT_EQ(r.exit_status, 43) << name;
        EXPECT_EQ(r.errors, "") << name;
        feedback = fb;
        EXPECT_EQ(judge_message(), "Wrogn output 81 80\n") << name;
    }
}

class KattisFeedbackEndToEnd : public KattisEndToEnd {
protected:
    std::string ans;
    void SetUp() override {
        KattisEndToEnd::SetUp();
        ans = file("ans", "80");
    }
    void expect_judge_error(const std::string& feedback_dir, const std::string& message) {
        run_options o;
        o.input_bytes = "80";
        const run_result r = run(CHECKER_KATTIS_PATH, {"in", ans, feedback_dir}, o);
        EXPECT_EQ(r.exit_status, 1) << feedback_dir;
        EXPECT_EQ(r.errors, text_stream(message + "\n")) << feedback_dir;
    }
};

TEST_F(KattisFeedbackEndToEnd, AFeedbackDirectoryThatCannotBeWritten) {
    const std::string not_a_dir = "Feedback directory is not a directory: ";
    expect_judge_error(missing(), not_a_dir + missing());
    expect_judge_error(ans, not_a_dir + ans);
    expect_judge_error("", not_a_dir);
    // judgemessage.txt cannot be made: it is a directory.
    const std::string taken = directory("taken");
    directory("taken/judgemessage.txt");
    expect_judge_error(taken, "Cannot write feedback file " + taken + PREFERRED_SEPARATOR + "judgemessage.txt");
}

TEST_F(KattisFeedbackEndToEnd, AFileSystemThatRefusesTheFeedback) {
#ifdef _WIN32
    GTEST_SKIP() << "the file systems that refuse a write here (/proc, /dev/full, a directory without write "
                    "permission) have no counterpart a Windows test can make; the feedback file that is a "
                    "directory tests the refused write";
#else
    // The directory's file system takes no new files (even for root).
    struct stat proc {};
    if (stat("/proc/self", &proc) == 0 && S_ISDIR(proc.st_mode))
        expect_judge_error("/proc/self", "Cannot write feedback file /proc/self/judgemessage.txt");
    // judgemessage.txt is not a plain file, as checker-testlib's report file may not be:
    // a symbolic link (never followed: its target stays as it was), a FIFO (never
    // waited on).
    const std::string target = file("target", "kept");
    const struct {
        const char* name;
        int (*make)(const std::string& target, const std::string& path);
    } kinds[] = {
        {"link", [](const std::string& t, const std::string& p) { return symlink(t.c_str(), p.c_str()); }},
        {"fifo", [](const std::string&, const std::string& p) { return mkfifo(p.c_str(), 0644); }},
    };
    for (const auto& kind : kinds) {
        const std::string fb = directory(kind.name);
        ASSERT_EQ(kind.make(target, fb + "/judgemessage.txt"), 0) << kind.name;
        expect_judge_error(fb, "Cannot write feedback file " + fb + "/judgemessage.txt");
    }
    EXPECT_EQ(slurp(target), "kept");
    // A directory without write permission (root writes there all the same).
    const std::string read_only = directory("read-only");
    chmod(read_only.c_str(), 0555);
    if (geteuid() != 0) expect_judge_error(read_only, "Cannot write feedback file " + read_only + "/judgemessage.txt");
#endif
}

TEST_F(KattisEndToEnd, OutputOnAPipe) {
    const std::string ans = file("ans", " 80\r\n");
    run_options o;
    o.input = stdin_kind::generated_pipe;
    o.input_bytes = "  80";
    o.generated_pattern = "\n";
    o.generated_repeats = 200000;  // the pipe's reader stops at the first byte after the number
    run_result r = kattis(ans, o);
    EXPECT_EQ(r.exit_status, 42);
    EXPECT_EQ(judge_message(), "Correct solution\n");
    o.input_bytes = "8";
    o.generated_pattern = "0";
    o.generated_repeats = 3;
    r = kattis(ans, o);
    EXPECT_EQ(r.exit_status, 43);
    EXPECT_EQ(judge_message(), "Wrogn output 8000 80\n");
}

// 50 MB of digits through the pipe (less where a pipe is slow), against an answer of as many:
// bounded memory.
TEST_F(KattisEndToEnd, AHugeOutputOnAPipeInBoundedMemory) {
    const uint64_t size = solver::testing::through_pipe(50u << 20);
    const std::string ans = file("ans", std::string(size, '9') + "\r\n");
    run_options o;
    o.input = stdin_kind::generated_pipe;
    o.generated_pattern = "9";
    o.generated_repeats = size;
    run_result r = kattis(ans, o);
    EXPECT_EQ(r.exit_status, 42);
    EXPECT_LT(r.peak_rss_kib, solver::testing::RSS_BOUND_KIB);
    o.input_bytes = "-";
    r = kattis(ans, o);
    EXPECT_EQ(r.exit_status, 43);
    const std::string shown = std::string(40, '9') + "...[" + std::to_string(size) + " digits]";
    EXPECT_EQ(judge_message(), "Wrogn output -" + shown + " " + shown + "\n");
    EXPECT_LT(r.peak_rss_kib, solver::testing::RSS_BOUND_KIB);
}

TEST_F(KattisEndToEnd, AnOutputThatCannotBeReadIsAWrongAnswer) {
    const std::string ans = file("ans", "80");
    run_options o;
    o.input = stdin_kind::closed;
    run_result r = kattis(ans, o);
    EXPECT_EQ(r.exit_status, 43);
    EXPECT_EQ(judge_message(), "Cannot open standard input\n");
    o.input = stdin_kind::path;
    o.input_path = directory("a directory");
    r = kattis(ans, o);
    EXPECT_EQ(r.exit_status, 43);
    EXPECT_EQ(judge_message(), "Cannot read standard input\n");
}

// SIGPIPE is ignored: the status, which is the verdict, is never replaced by a death
// by signal when standard error or standard output is a pipe whose reader has gone.
TEST_F(KattisEndToEnd, StandardStreamsWhoseReaderHasGone) {
    const std::string ans = file("ans", "80");
    // A verdict is written to the feedback file alone: closed standard streams leave
    // it as it is.
    for (const auto& [output, status] : std::vector<std::pair<std::string, int>>{{"80", 42}, {"81", 43}}) {
        run_options o;
        o.input_bytes = output;
        o.output = stdout_kind::closed_pipe;
        o.errors = stderr_kind::closed_pipe;
        const run_result r = kattis(ans, o);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_status, status);
    }
    // A judge error is written to standard error, whose reader has gone.
    run_options o;
    o.errors = stderr_kind::closed_pipe;
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"in", missing(), dir}, {"in", ans, missing()}}) {
        const run_result r = run(CHECKER_KATTIS_PATH, args, o);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_status, 1);
    }
}

// checker-testlib ----------------------------------------------------------------

const std::string XML_HEAD = R"(<?xml version="1.0" encoding="windows-1251"?><result outcome = ")";

class TestlibEndToEnd : public AdapterEndToEnd {
protected:
    run_result testlib(const std::string& output, const std::string& answer, run_options o = {}) {
        return run(CHECKER_TESTLIB_PATH, {missing(), file("out", output), file("ans", answer)}, o);
    }
};

TEST_F(TestlibEndToEnd, Equal) {
    const run_result r = testlib("80\n", " 80\r\n");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.errors, text_stream("ok Correct solution\n"));
    EXPECT_EQ(r.output, "");
}

TEST_F(TestlibEndToEnd, Different) {
    const run_result r = testlib("81", " 80\r\n");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.errors, text_stream("wrong answer Wrogn output 81 80\n"));
}

TEST_F(TestlibEndToEnd, NoIntegerInEitherFile) {
    run_result r = testlib("abc", "80");
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.errors, text_stream("wrong answer Wrogn output none 80\n"));
    for (const std::string output : {"80", ""}) {
        r = testlib(output, REPORT);
        EXPECT_EQ(r.exit_status, 3);
        EXPECT_EQ(r.errors, text_stream("FAIL No integer in solution file " + dir + "/ans\n"));
    }
}

TEST_F(TestlibEndToEnd, MissingFiles) {
    const std::string ans = file("ans", "80"), out = file("out", "80");
    run_result r = run(CHECKER_TESTLIB_PATH, {missing(), out, missing()});
    EXPECT_EQ(r.exit_status, 3);
    EXPECT_EQ(r.errors, text_stream("FAIL Cannot open solution file " + missing() + "\n"));
    r = run(CHECKER_TESTLIB_PATH, {missing(), missing(), missing()});  // the answer file's fault first
    EXPECT_EQ(r.exit_status, 3);
    // The contestant's output that cannot be opened or read: a wrong answer.
    r = run(CHECKER_TESTLIB_PATH, {missing(), missing(), ans});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.errors, text_stream("wrong answer Cannot open output file " + missing() + "\n"));
    r = run(CHECKER_TESTLIB_PATH, {missing(), dir, ans});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.errors, text_stream("wrong answer " + (DIRECTORY_AS_A_FILE + ("output file " + dir)) + "\n"));
}

const std::string TESTLIB_USAGE =
    "FAIL Argument error (usage: checker-testlib [--testset T] [--group G] input_file output_file answer_file "
    "[report_file [-appes]])\n";

// Any shape but [options] three files [report file [-appes]] is a judge failure.
TEST_F(TestlibEndToEnd, CommandLinesOfAnotherShape) {
    const std::string f = file("f", "80");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {},
             {f, f},
             {"--testset", "1", f, f},
             {f, f, f, f, "-xml"},
             {f, f, f, f, "-appes", "extra"},
             {f, f, f, "--group"},    // an option without its value
             {"--testset"},
             {f, "--testset", f, f},  // the option takes the second file as its value
         }) {
        const run_result r = run(CHECKER_TESTLIB_PATH, args);
        EXPECT_EQ(r.exit_status, 3) << args.size() << " arguments";
        EXPECT_EQ(r.errors, text_stream(TESTLIB_USAGE));
        EXPECT_EQ(r.output, "");
    }
    EXPECT_EQ(slurp(f), "80");  // never taken for a report file
}

// --testset and --group with their values, before the files and between them, are
// ignored; so are their repetitions and empty values.
TEST_F(TestlibEndToEnd, TestsetAndGroupOptions) {
    const std::string out = file("out", "81"), ans = file("ans", "80");
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"--testset", "tests", "--group", "samples", "in", out, ans},
             {"--group", "1", "in", out, ans},
             {"in", "--testset", "t", out, "--group", "g", ans},
             {"--group", "", "--group", "--testset", "in", "--testset", "2", out, ans},
         }) {
        const run_result r = run(CHECKER_TESTLIB_PATH, args);
        EXPECT_EQ(r.exit_status, 1) << args[0] << " " << args[1] << " " << args[2];
        EXPECT_EQ(r.errors, text_stream("wrong answer Wrogn output 81 80\n"));
    }
    const std::string report = dir + "/report";
    const run_result r = run(CHECKER_TESTLIB_PATH, {"in", out, "--testset", "t", ans, report, "--group", "g", "-appes"});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(slurp(report), XML_HEAD + "wrong-answer\">Wrogn output 81 80</result>\n");
}

struct report_case {
    std::string output, answer;  // the files' contents; "-" for a missing output file
    int status;
    std::string message;  // in the report file
    std::string outcome;  // in the XML report
};

// The message alone goes into the report file, plainly or as an XML result (-appes,
// -APPES), for every outcome; standard error says only where it went. A report file
// that is there already is replaced.
TEST_F(TestlibEndToEnd, ReportFile) {
    const std::vector<report_case> cases{
        {"80", " 80\r\n", 0, "Correct solution", "accepted"},
        {"81", "80", 1, "Wrogn output 81 80", "wrong-answer"},
        {"abc", "80", 1, "Wrogn output none 80", "wrong-answer"},
        {"-", "80", 1, "Cannot open output file " + dir + "/out", "wrong-answer"},
        {"80", REPORT, 3, "No integer in solution file " + dir + "/ans", "fail"},
    };
    const std::string report = dir + "/report";
    for (const report_case& c : cases) {
        const std::string out = c.output == "-" ? dir + "/out" : file("out", c.output);
        if (c.output == "-") std::remove(out.c_str());
        const std::string ans = file("ans", c.answer);
        for (const std::string flag : {"", "-appes", "-APPES"}) {
            file("report", std::string(3000, 'x'));  // longer than every report
            std::vector<std::string> args{"in", out, ans, report};
            if (!flag.empty()) args.push_back(flag);
            const run_result r = run(CHECKER_TESTLIB_PATH, args);
            EXPECT_EQ(r.exit_status, c.status) << c.message << " " << flag;
            EXPECT_EQ(r.errors, text_stream("Report written to " + report + "\n"));
            EXPECT_EQ(r.output, "");
            const std::string expected =
                flag.empty() ? c.message + "\n" : XML_HEAD + c.outcome + "\">" + c.message + "</result>\n";
            EXPECT_EQ(slurp(report), expected) << flag;
        }
    }
    // A file made anew, and one named by a path with a missing answer file.
    std::remove(report.c_str());
    const run_result r = run(CHECKER_TESTLIB_PATH, {"in", file("out", "1"), missing(), report, "-appes"});
    EXPECT_EQ(r.exit_status, 3);
    EXPECT_EQ(slurp(report), XML_HEAD + "fail\">Cannot open solution file " + missing() + "</result>\n");
}

// In the XML report the message's & < > " are entities and bytes below 20h are '.';
// the other bytes stay as they are.
TEST_F(TestlibEndToEnd, TheXmlReportEscapesTheMessage) {
    const std::string ans = file("ans", "80"), report = dir + "/report";
    const std::string name = dir + "/a<b>&\"c\t\x01\x1f\x7f" + beyond_ascii("\xc3\xa9") + " '";
    const run_result r = run(CHECKER_TESTLIB_PATH, {"in", name, ans, report, "-appes"});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(slurp(report), XML_HEAD + "wrong-answer\">Cannot open output file " + dir +
                                 "/a&lt;b&gt;&amp;&quot;c...\x7f" + beyond_ascii("\xc3\xa9") + " '</result>\n");
}

// A report file that cannot be written is a judge failure, whatever the verdict: a
// path into a missing directory, a directory, a symbolic link (never followed), a
// FIFO (never waited on), a device, or a file in a directory that takes no new files.
// On Windows the device is NUL; a symbolic link, a FIFO and a directory that takes no
// new files are left out there (below).
TEST_F(TestlibEndToEnd, AReportFileThatCannotBeWritten) {
    const std::string target = file("target", "kept");
    std::vector<std::string> unwritable{missing() + "/report", directory("a directory"),
                                        solver::testing::NULL_DEVICE};
#ifndef _WIN32
    const std::string link = dir + "/link", fifo = dir + "/fifo";
    ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    unwritable.insert(unwritable.end(), {link, fifo});
    struct stat proc {};
    if (stat("/proc/self", &proc) == 0 && S_ISDIR(proc.st_mode)) unwritable.push_back("/proc/self/report");
    const std::string read_only = directory("read-only");
    chmod(read_only.c_str(), 0555);
    if (geteuid() != 0) unwritable.push_back(read_only + "/report");  // root writes there all the same
#endif
    const std::string ans = file("ans", "80");
    for (const std::string& report : unwritable) {
        for (const std::string output : {"80", "81"}) {
            for (const std::string flag : {"", "-appes"}) {
                std::vector<std::string> args{"in", file("out", output), ans, report};
                if (!flag.empty()) args.push_back(flag);
                const run_result r = run(CHECKER_TESTLIB_PATH, args);
                EXPECT_EQ(r.exit_status, 3) << report;
                EXPECT_EQ(r.errors, text_stream("FAIL Cannot write report file " + report + "\n"));
            }
        }
    }
    EXPECT_EQ(slurp(target), "kept");
}

TEST_F(TestlibEndToEnd, AStandardErrorWhoseReaderHasGone) {
    run_options o;
    o.errors = stderr_kind::closed_pipe;
    for (const auto& [output, answer, status] :
         std::vector<std::tuple<std::string, std::string, int>>{{"80", "80", 0}, {"81", "80", 1}, {"80", "", 3}}) {
        const run_result r = testlib(output, answer, o);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_status, status);
    }
    const run_result r = run(CHECKER_TESTLIB_PATH, {}, o);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_status, 3);
}

// checker-cms --------------------------------------------------------------------

class CmsEndToEnd : public AdapterEndToEnd {
protected:
    // Note the order: the correct output before the contestant's.
    run_result cms(const std::string& output, const std::string& answer, run_options o = {}) {
        return run(CHECKER_CMS_PATH, {missing(), file("ans", answer), file("out", output)}, o);
    }
};

TEST_F(CmsEndToEnd, Equal) {
    const run_result r = cms("80\n", " 80\r\n");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.output, text_stream("1.0\n"));
    EXPECT_EQ(r.errors, text_stream("translate:success\n"));
}

// A wrong answer's mismatch goes to CMS's administrators on a second line.
TEST_F(CmsEndToEnd, Different) {
    run_result r = cms("81", " 80\r\n");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.output, text_stream("0.0\n"));
    EXPECT_EQ(r.errors, text_stream("translate:wrong\nADMIN_MESSAGE: Wrogn output 81 80\n"));
    const std::string hundred(100, '7'), forty(40, '7');
    r = cms(hundred + "6", hundred + "7");
    EXPECT_EQ(r.errors, text_stream("translate:wrong\nADMIN_MESSAGE: Wrogn output " + forty + "...[101 digits] " + forty +
                            "...[101 digits] at digit 101: ...7777777777[6] vs ...7777777777[7]\n"));
}

// Further arguments, such as the task type's "batch" or "outputonly", are ignored.
TEST_F(CmsEndToEnd, FurtherArguments) {
    const std::string ans = file("ans", "80");
    for (const auto& extra : std::vector<std::vector<std::string>>{{"batch"}, {"outputonly"}, {"batch", "x", ""}}) {
        for (const auto& [output, outcome] :
             std::vector<std::pair<std::string, std::string>>{{"80", "1.0\n"}, {"81", "0.0\n"}}) {
            std::vector<std::string> args{missing(), ans, file("out", output)};
            args.insert(args.end(), extra.begin(), extra.end());
            const run_result r = run(CHECKER_CMS_PATH, args);
            EXPECT_EQ(r.exit_status, 0) << extra[0];
            EXPECT_EQ(r.output, text_stream(outcome)) << extra[0];
            EXPECT_EQ(r.errors, text_stream(output == "80" ? "translate:success\n"
                                               : "translate:wrong\nADMIN_MESSAGE: Wrogn output 81 80\n"));
        }
    }
}

// The administrators' line holds printable ASCII alone: CMS refuses control bytes and
// the bytes 7Fh to BFh, and a byte from C0h on would begin a character cut short.
TEST_F(CmsEndToEnd, TheAdminMessageHoldsPrintableAsciiAlone) {
    const std::string ans = file("ans", "80");
    const std::string high = beyond_ascii("\x80\xbf\xc3\xa9\xff");
    const std::string name = dir + "/a\tb\r\n\x1b[1m\x7f" + high + "~ \"<&>";
    const run_result r = run(CHECKER_CMS_PATH, {missing(), ans, name});
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.output, text_stream("0.0\n"));
    EXPECT_EQ(r.errors, text_stream("translate:wrong\nADMIN_MESSAGE: Cannot open output file " + dir + "/a.b...[1m." +
                                    std::string(high.size(), '.') + "~ \"<&>\n"));
}

TEST_F(CmsEndToEnd, NoIntegerInEitherFile) {
    run_result r = cms(REPORT, "80");  // in the contestant's output: a wrong answer
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.output, text_stream("0.0\n"));
    EXPECT_EQ(r.errors, text_stream("translate:wrong\nADMIN_MESSAGE: Wrogn output none 80\n"));
    for (const std::string output : {"80", ""}) {
        r = cms(output, REPORT);  // in the correct output: a judge failure, no outcome
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.errors, text_stream("No integer in solution file " + dir + "/ans\n"));
    }
}

TEST_F(CmsEndToEnd, MissingFiles) {
    const std::string ans = file("ans", "80"), out = file("out", "80");
    run_result r = run(CHECKER_CMS_PATH, {missing(), missing(), out});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.errors, text_stream("Cannot open solution file " + missing() + "\n"));
    for (const auto& [unreadable, message] : std::vector<std::pair<std::string, std::string>>{
             {missing(), "Cannot open output file " + missing()}, {dir, DIRECTORY_AS_A_FILE + ("output file " + dir)}}) {
        r = run(CHECKER_CMS_PATH, {missing(), ans, unreadable});
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_EQ(r.output, text_stream("0.0\n"));
        EXPECT_EQ(r.errors, text_stream("translate:wrong\nADMIN_MESSAGE: " + message + "\n"));
    }
}

TEST_F(CmsEndToEnd, ArgumentCount) {
    const std::string f = file("f", "80");
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {f}, {f, f}}) {
        const run_result r = run(CHECKER_CMS_PATH, args);
        EXPECT_EQ(r.exit_status, 1) << args.size() << " arguments";
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.output, "");
        EXPECT_EQ(r.errors,
                  text_stream("Argument error (usage: checker-cms input_file correct_output contestant_output [arguments...])\n"));
    }
}

// The outcome that cannot be written is a judge failure by status, not a death by
// signal; a lost message on standard error leaves the outcome and status 0.
TEST_F(CmsEndToEnd, StandardStreamsWhoseReaderHasGone) {
    run_options o;
    o.output = stdout_kind::closed_pipe;
    for (const std::string output : {"80", "81"}) {
        const run_result r = cms(output, "80", o);
        EXPECT_EQ(r.signal, 0);
        EXPECT_EQ(r.exit_status, 1);
    }
    o.output = stdout_kind::pipe;
    o.errors = stderr_kind::closed_pipe;
    run_result r = cms("80", "80", o);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.output, text_stream("1.0\n"));
    r = cms("80", "", o);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_status, 1);
}

// Every adapter ------------------------------------------------------------------

// A package holds its answers with LF line ends where the solver writes CR LF: each
// adapter gives the same verdict, messages included, on either form of an answer as
// the solver writes it, for an output that equals it, one that does not, and none.
TEST_F(AdapterEndToEnd, TheSameVerdictOnLfAndCrLfAnswers) {
    const std::string feedback = directory("feedback");
    const auto verdict = [&](const char* adapter, const std::string& output, const std::string& answer) {
        const std::string out = file("out", output), ans = file("ans", answer);
        std::remove((feedback + "/judgemessage.txt").c_str());
        run_options o;
        o.input = stdin_kind::path;
        o.input_path = out;
        const std::string a = adapter;
        const run_result r = a == CHECKER_KATTIS_PATH  ? run(adapter, {missing(), ans, feedback}, o)
                             : a == CHECKER_CMS_PATH ? run(adapter, {missing(), ans, out})
                                                     : run(adapter, {missing(), out, ans});
        std::ifstream message(feedback + "/judgemessage.txt", std::ios::binary);
        std::ostringstream text;
        text << message.rdbuf();
        return std::to_string(r.exit_status) + "|" + r.output + "|" + r.errors + "|" + text.str();
    };
    const struct { const char* line; const char* integer; } answers[] = {
        {" 80", "80"}, {"  6", "6"}, {" -4", "-4"}, {"3125", "3125"}, {"12600000000000000000", "12600000000000000000"},
        {" 1.00000000000000004E+0036", "1"},
    };
    const struct { const char* path; std::string accepted; } adapters[] = {
        {CHECKER_KATTIS_PATH, "42|"}, {CHECKER_TESTLIB_PATH, "0|"}, {CHECKER_CMS_PATH, text_stream("0|1.0\n")}};
    for (const auto& [adapter, accepted] : adapters) {
        for (const auto& a : answers) {
            const std::string i = a.integer;
            const std::pair<std::string, bool> outputs[] = {
                {i + "\n", true}, {i + "\r\n", true}, {i + "1\n", false}, {"", false}};
            for (const auto& [output, right] : outputs) {
                const std::string lf = verdict(adapter, output, std::string(a.line) + "\n");
                EXPECT_EQ(lf, verdict(adapter, output, std::string(a.line) + "\r\n")) << adapter << " on " << a.line;
                EXPECT_EQ(lf.rfind(accepted, 0) == 0, right) << adapter << " on " << a.line << ": " << lf;
            }
        }
    }
}

}  // namespace
