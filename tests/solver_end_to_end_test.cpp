// The built solver as a process: input bytes in, answer bytes and exit status out.

#include <gtest/gtest.h>


#include <cstdio>
#include <cctype>
#include <cerrno>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "emulator.h"
#include "file_bytes.h"
#include "memory_bound.h"
#include "platform_expectations.h"
#include "run_program.h"

namespace {

using solver::testing::run_options;
using solver::testing::run_program;
using solver::testing::run_result;
using solver::testing::stdin_kind;
using solver::testing::stdout_kind;
using namespace solver::testing;  // the platform's expected error numbers

run_result solve(const std::string& input, std::vector<std::string> environment = {}) {
    run_options o;
    o.input_bytes = input;
    o.environment = std::move(environment);
    return run_program(SOLVER_PATH, o);
}

// The report's text without its location, which the location table fixes.
std::string report_prefix(int error) {
    char text[32];
    std::snprintf(text, sizeof text, "Runtime error %03d at ", error);
    return text;
}

void expect_report(const run_result& r, int error, const std::string& context) {
    EXPECT_EQ(r.exit_status, error % 256) << context;
    ASSERT_EQ(r.output.size(), 33u) << context << ": '" << r.output << "'";
    EXPECT_EQ(r.output.substr(0, 21), report_prefix(error % 256)) << context;
    EXPECT_EQ(r.output[25], ':') << context;
    EXPECT_EQ(r.output.substr(30), ".\r\n") << context;
    for (int k : {21, 22, 23, 24, 26, 27, 28, 29})
        EXPECT_TRUE(std::isdigit(r.output[size_t(k)]) || (r.output[size_t(k)] >= 'A' && r.output[size_t(k)] <= 'F')) << context;
}

struct answer_case {
    std::string input;
    std::string answer;  // the answer line without its CR LF, or empty for an error
    int error = 0;
};

const answer_case ANSWER_CASES[] = {
    {"12 3\r\n", " 80"},
    {"6 0\r\n", "  6"},
    {"6 -5\r\n", "  6"},
    {"6 1\r\n", "  5"},
    {"6 2\r\n", "  1"},
    {"6 32767\r\n", "  1"},
    {"6 70000\r\n", "  1"},   // n = 4464
    {"6 65536\r\n", "  6"},   // n = 0
    {"6 100000\r\n", "  6"},  // n = -31072
    {"1 32767\r\n", "  1"},
    {"4 32767\r\n", "  4"},
    {"27 1000\r\n", " 27"},
    {"3125 5\r\n", "3125"},
    {"8 27\r\n", "9523075842834432"},
    {"2.5 0\r\n", "  3"},
    {"2.5 1\r\n", "  1"},
    {"6.00001 1\r\n", "  5"},
    {"0.5 0\r\n", "  1"},
    {"-4 0\r\n", " -4"},
    {"", "  0"},
    {"6", "  6"},
    {"   \r\n", "  0"},
    {"1e400 3\r\n", "", 205},
    {"1e4932 3\r\n", "", 205},
    {"abc 3\r\n", "", 106},
    {"6 2147483648\r\n", "", 106},
    {"1e4933 1\r\n", "", 106},
    {"0.5 1\r\n", "", 200},
    {"1e-300 1\r\n", "", 200},
    {"-4 1\r\n", "", 207},
    {"4611686018427387904 1\r\n", "", 207},
    {"2147483659 1\r\n", "", 207},
    // Reads as the 80-bit 14700823112803185001 / 1000, one rounded division; a
    // multiplication by the rounded reciprocal would give 14700823112803184.
    {"14700823112803185001e-3 0\r\n", "14700823112803186"},
    // n is a token of exactly 32 bytes, the longest taken whole.
    {"12 " + std::string(31, '0') + "3\r\n", " 80"},
    // x reads as exactly 2^-1075, half the smallest subnormal double: the narrowing's
    // tie goes to the even zero, so the search meets 0 / 0 and not 2^-1074 / 0.
    {"2470328229206232721e-342 1\r\n", "", 207},
};

TEST(SolverEndToEnd, AnswersAndErrors) {
    for (const answer_case& c : ANSWER_CASES) {
        const run_result r = solve(c.input);
        if (c.error) {
            expect_report(r, c.error, c.input);
        } else {
            EXPECT_EQ(r.output, c.answer + "\r\n") << c.input;
            EXPECT_EQ(r.exit_status, 0) << c.input;
        }
    }
}

TEST(SolverEndToEnd, TheTwentyEighthStepFromEightFails) {
    expect_report(solve("8 28\r\n"), 207, "8 28");
}

TEST(SolverEndToEnd, Trajectories) {
    const struct { int x; std::vector<std::string> values; } runs[] = {
        {8, {" 12", " 16", " 32", " 80", "176", "368", "752", "1520", "3424", "8592"}},
        {30, {" 31", "  1", "  1"}},
        {9, {"  6", "  5", "  1", "  1"}},
    };
    for (const auto& run : runs)
        for (size_t n = 1; n <= run.values.size(); ++n)
            EXPECT_EQ(solve(std::to_string(run.x) + " " + std::to_string(n) + "\r\n").output, run.values[n - 1] + "\r\n")
                << run.x << " " << n;
}

// The variable 87 changes the error number of 0 / 0 and of a conversion out of range.
struct mode_case {
    std::vector<std::string> env;
    int zero, prime, big;
};

void expect_mode(const mode_case& m) {
    const std::string context = m.env.empty() ? "unset" : m.env.back();
    expect_report(solve("0 1\r\n", m.env), m.zero, context);
    expect_report(solve("2147483659 1\r\n", m.env), m.prime, context);
    expect_report(solve("1e19 1\r\n", m.env), m.big, context);
    expect_report(solve("0.5 1\r\n", m.env), 200, context);
    expect_report(solve("-4 1\r\n", m.env), 207, context);
    expect_report(solve("1e400 1\r\n", m.env), 205, context);
    EXPECT_EQ(solve("12 3\r\n", m.env).output, " 80\r\n") << context;
}

TEST(SolverEndToEnd, ArithmeticModeFromTheEnvironment) {
    const mode_case modes[] = {
        {{}, 207, 207, 207},
        {{"87=Y"}, 207, 207, 207},
        {{"87=y"}, 207, 207, 207},
        {{"87=N"}, 200, 205, 205},
        {{"87="}, 200, 205, 205},
    };
    for (const mode_case& m : modes) expect_mode(m);
}

TEST(SolverEndToEnd, TheFirstEntryNamed87Decides) {
#if SOLVER_TEST_EMULATED && !defined(_WIN32)
    GTEST_SKIP() << "qemu-user hands the program only the last of two environment entries with the same "
                    "name; ArithmeticMode.ChosenByTheFirstEntryNamed87 tests the rule in-process";
#endif
    expect_mode({{"HOME=/", "87=0", "87=Y"}, 200, 205, 205});
}

TEST(SolverEndToEnd, EveryErrorPointHasItsOwnLocation) {
    const std::string a = solve("0.5 1").output, b = solve("abc").output, c = solve("1e400").output,
                      d = solve("-4 1").output, e = solve("2147483659 1").output;
    std::set<std::string> locations;
    for (const std::string& r : {a, b, c, d, e}) locations.insert(r.substr(21, 9));
    EXPECT_EQ(locations.size(), 5u);
    EXPECT_EQ(a, solve("0.75 1").output) << "the same failing point, the same location";
}

TEST(SolverEndToEnd, StandardInputADirectoryOrClosed) {
    run_options dir;
    dir.input = stdin_kind::path;
    dir.input_path = "/";
    expect_report(run_program(SOLVER_PATH, dir), READ_OF_A_DIRECTORY, "directory");
    run_options closed;
    closed.input = stdin_kind::closed;
    expect_report(run_program(SOLVER_PATH, closed), STREAM_NOT_OPEN, "closed");
}

TEST(SolverEndToEnd, StandardOutputAFullDevice) {
    // A character device: the line end hands the line over, the write fails with
    // ENOSPC (on Windows ERROR_DISK_FULL) and check_io stops the run; the report cannot
    // be written either.
    if (!std::ofstream("/dev/full"))
        GTEST_SKIP() << "no full device: Windows itself has none (under Wine it is the host's /dev/full, a "
                        "character device of Wine's); the closed pipe and the terminal that refuses the write "
                        "test the lost write";
    run_options o;
    o.input_bytes = "12 3\r\n";
    o.output = stdout_kind::path;
    o.output_path = "/dev/full";
    EXPECT_EQ(run_program(SOLVER_PATH, o).exit_status, DEVICE_FULL);
}

TEST(SolverEndToEnd, StandardOutputAPipeClosedAtTheFarEnd) {
    // Not a character device: the line goes out when the program stops; the lost line
    // is a run-time error with EPIPE (on Windows ERROR_NO_DATA), never a success.
    run_options o;
    o.input_bytes = "12 3\r\n";
    o.output = stdout_kind::closed_pipe;
    const run_result r = run_program(SOLVER_PATH, o);
    EXPECT_EQ(r.signal, 0) << "SIGPIPE is ignored";
    EXPECT_EQ(r.exit_status, PIPE_WITHOUT_READER);
}

TEST(SolverEndToEnd, StandardOutputClosed) {
    run_options o;
    o.input_bytes = "12 3\r\n";
    o.output = stdout_kind::closed;
    EXPECT_EQ(run_program(SOLVER_PATH, o).exit_status, STREAM_NOT_OPEN);
}

using solver::testing::file_bytes;

// Runs the solver on `input` with standard output an empty regular file; returns the
// file's bytes after the run.
std::string solve_into_file(const std::string& input, run_options o, run_result& r) {
    const std::string name = solver::testing::temporary_file_with("");
    o.input_bytes = input;
    o.output = stdout_kind::path;
    o.output_path = name;
    r = run_program(SOLVER_PATH, o);
    const std::string bytes = file_bytes(name);
    std::remove(name.c_str());
    return bytes;
}

// The bundled sample's answer file is what every build writes, the statically linked
// one included (its own test compares with the same file).
TEST(SolverEndToEnd, TheBundledSampleGivesItsAnswerFile) {
    const run_result r = solve(file_bytes(SAMPLES_DIR "/sample.in"));
    EXPECT_EQ(r.output, file_bytes(SAMPLES_DIR "/sample.ans"));
    EXPECT_EQ(r.exit_status, 0);
}

TEST(SolverEndToEnd, StandardOutputAFileGetsTheSameBytes) {
    run_result r;
    EXPECT_EQ(solve_into_file("8 27\r\n", {}, r), "9523075842834432\r\n");
    EXPECT_EQ(r.exit_status, 0);
}

TEST(SolverEndToEnd, AFileSizeLimitIsAWriteErrorNotADeathBySignal) {
    // Judging systems limit the output's size. With SIGXFSZ at its default action a
    // write beyond the limit would kill the solver without a report; the lost answer
    // must instead end the run with EFBIG, like a full disk.
#ifdef _WIN32
    GTEST_SKIP() << "Windows has no file-size limit of a process; the full device and the closed pipe test the "
                    "lost final write";
#endif
    run_options o;
    o.file_size_limit = 0;
    run_result r;
    EXPECT_EQ(solve_into_file("12 3\r\n", o, r), "");  // the report cannot be written either
    EXPECT_EQ(r.signal, 0) << "SIGXFSZ is ignored";
    EXPECT_EQ(r.exit_status, EFBIG);
}

TEST(SolverEndToEnd, StandardOutputATerminal) {
    run_options o;
    o.input_bytes = "12 3\r\n";
    o.output = stdout_kind::pseudo_terminal;
    const run_result ok = run_program(SOLVER_PATH, o);
    EXPECT_EQ(ok.exit_status, 0);
    EXPECT_EQ(ok.output, " 80\r\n");
    o.input_bytes = "0.5 1\r\n";
    expect_report(run_program(SOLVER_PATH, o), 200, "terminal");
}

// The platform's answer to whether standard output is a character device: a terminal
// (on Windows a console) and the null device are; a file and a pipe are not; a stream
// that is not open cannot tell, which counts as one.
TEST(SolverEndToEnd, TheCharacterDeviceQuestion) {
    const std::string file = solver::testing::temporary_file_with("");
    const struct { stdout_kind kind; std::string path; int character_device; } cases[] = {
        {stdout_kind::pseudo_terminal, "", 1}, {stdout_kind::path, NULL_DEVICE, 1}, {stdout_kind::closed, "", 1},
        {stdout_kind::path, file, 0},          {stdout_kind::pipe, "", 0},
    };
    for (const auto& c : cases) {
        run_options o;
        o.arguments = {"character-device", "-"};
        o.output = c.kind;
        o.output_path = c.path;
        EXPECT_EQ(run_program(TERMINATION_DRIVER_PATH, o).exit_status, c.character_device)
            << int(c.kind) << " " << c.path;
    }
    std::remove(file.c_str());
}

TEST(SolverEndToEnd, StandardOutputATerminalThatRefusesTheWrite) {
    // A character device: the line's own write fails, check_io stops the run with the
    // write's error number, and the report cannot be written either.
    run_options o;
    o.input_bytes = "12 3\r\n";
    o.output = stdout_kind::read_only_terminal;
    const run_result r = run_program(SOLVER_PATH, o);
    EXPECT_EQ(r.exit_status, TERMINAL_NOT_WRITABLE);
    EXPECT_EQ(r.output, "");
}

TEST(SolverEndToEnd, InterruptEndsWith255AndNoReport) {
    // 13^13 is a fixed point whose every application searches the divisors of 13^13
    // and of its powers of 13 once more: 32767 of them run for some 100 ms on x86-64,
    // natively and under Wine, and for seconds under qemu-user. The interrupt comes
    // after start-up has taken it over (under qemu-user that takes a while). Wine
    // drops a Ctrl-C that comes before the new process can take it, and then the run
    // ends with its answer: each next try comes later, until one lands in the run.
    const int first_ms = SOLVER_TEST_EMULATED && !SOLVER_TEST_SLOW_PIPES ? 150 : 20;
    bool interrupted = false;
    for (int attempt = 1; attempt <= 4 && !interrupted; ++attempt) {
        run_options busy;
        busy.input_bytes = "302875106592253 32767\r\n";
        busy.interrupt_after_ms = first_ms * attempt;
        const run_result during_search = run_program(SOLVER_PATH, busy);
        if (during_search.exit_status == 255) {
            EXPECT_EQ(during_search.output, "");
            interrupted = true;
        } else {  // the run had ended
            EXPECT_EQ(during_search.exit_status, 0) << busy.interrupt_after_ms << " ms";
            EXPECT_EQ(during_search.output, "302875106592253\r\n") << busy.interrupt_after_ms << " ms";
        }
    }
    EXPECT_TRUE(interrupted) << "no interrupt landed in the run";

    run_options waiting;
    waiting.input = stdin_kind::silent_pipe;
    waiting.interrupt_after_ms = 200;
    const run_result during_read = run_program(SOLVER_PATH, waiting);
    EXPECT_EQ(during_read.exit_status, 255);
    EXPECT_EQ(during_read.output, "");
}

// The termination sequence for error numbers that the solver's own failures do not
// reach: shown and returned modulo 256, after whatever was buffered.
TEST(TerminationEndToEnd, ReportFormatAndExitStatus) {
    const struct { std::vector<std::string> args; std::string output; int status; } cases[] = {
        {{"5", "1", "48"}, "Runtime error 005 at 0001:0048.\r\n", 5},
        {{"263", "abcd", "ef01"}, "Runtime error 007 at ABCD:EF01.\r\n", 7},
        {{"512", "2", "3"}, "Runtime error 000 at 0002:0003.\r\n", 0},
        {{"200", "2", "3A", "12"}, "12Runtime error 200 at 0002:003A.\r\n", 200},
        {{"0", "0", "0", " 80\r\n"}, " 80\r\n", 0},  // a normal end: no report
        {{"255", "0", "0"}, "", 255},              // a location 0000:0000 is none
    };
    for (const auto& c : cases) {
        run_options o;
        o.arguments = c.args;
        const run_result r = run_program(TERMINATION_DRIVER_PATH, o);
        EXPECT_EQ(r.output, c.output) << c.args[0];
        EXPECT_EQ(r.exit_status, c.status) << c.args[0];
    }
}

// The interrupt at the two moments that timing alone would reach only by chance: with
// bytes buffered, which it writes before it ends; and right after a hand-over's write
// has returned, where it must wait for the hand-over to empty the buffer instead of
// writing the same bytes a second time.
TEST(TerminationEndToEnd, InterruptWritesWhatIsBufferedExactlyOnce) {
    const struct { std::string mode, output; } cases[] = {
        {"interrupt", " 80"},
        {"interrupt-after-write", " 80\r\n"},
    };
    for (const auto& c : cases) {
        run_options o;
        o.arguments = {c.mode, " 80"};
        const run_result r = run_program(TERMINATION_DRIVER_PATH, o);
        EXPECT_EQ(r.output, c.output) << c.mode;
        EXPECT_EQ(r.exit_status, 255) << c.mode;
    }
}

}  // namespace

namespace {

// A gigabyte of blanks (less where a pipe is slow), made as the solver reads it: read
// through in constant memory, and answered as an empty input.
TEST(SolverHostileInput, AGigabyteOfBlanks) {
    run_options o;
    o.input = stdin_kind::generated_pipe;
    o.generated_pattern = std::string(64, ' ') + "\t\r\n" + std::string(61, ' ');
    o.generated_repeats = solver::testing::through_pipe(uint64_t{1} << 30) / o.generated_pattern.size();
    const run_result r = run_program(SOLVER_PATH, o);
    EXPECT_EQ(r.output, "  0\r\n");
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_LT(r.peak_rss_kib, solver::testing::RSS_BOUND_KIB);
}

TEST(SolverHostileInput, TokensOfAMillionDigits) {
    const std::string million_zeros(1000000, '0'), million_nines(1000000, '9');
    // x is the first 64 zeros, n the next 32, and the rest of the line is skipped.
    EXPECT_EQ(solve(million_zeros + "\r\n").output, "  0\r\n");
    // n is the 32 nines after the first 64: beyond the 32-bit range.
    expect_report(solve(million_nines + " 1\r\n"), 106, "nines");
    // Nothing behind the first line is read.
    const run_result after = solve("6 1\r\n" + million_nines);
    EXPECT_EQ(after.output, "  5\r\n");
    EXPECT_EQ(after.exit_status, 0);
}

TEST(SolverHostileInput, NulAndHighBytesAndCutLineEnds) {
    const struct { std::string input; std::string answer; int error; } cases[] = {
        {std::string("\0\0 6\0\0" "1\0", 8), "  5\r\n", 0},     // NUL separates
        {std::string("6 1 \xFF\xFE\0\x80", 8), "  5\r\n", 0},   // the rest of the line is skipped unread
        {"\xFF" "6 1", "", 106},                                 // a high byte belongs to the token
        {"6 1\xFF", "", 106},
        {"6\x80 1", "", 106},
        {"6 1\r", "  5\r\n", 0},                                  // the input ends inside CR LF
        {"6 1\r\x1A", "  5\r\n", 0},
        {"\r", "  0\r\n", 0},
        {"\x1A\x1A\x1A", "  0\r\n", 0},
    };
    for (const auto& c : cases) {
        const run_result r = solve(c.input);
        if (c.error) {
            expect_report(r, c.error, "hostile");
        } else {
            EXPECT_EQ(r.output, c.answer);
            EXPECT_EQ(r.exit_status, 0);
        }
    }
}

}  // namespace
