// The organisers' programs as processes: validator's exit status and reason on each
// kind of input and command line, and derivative-judge generate's directories, every
// test in them valid, and failing the double solution.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "file_bytes.h"
#include "generated_sets.h"
#include "memory_bound.h"
#include "platform_expectations.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using solver::testing::run_options;
using solver::testing::run_program;
using solver::testing::run_result;
using solver::testing::stderr_kind;
using solver::testing::stdin_kind;
using solver::testing::text_stream;

// Arguments are taken by value, so a caller may pass a braced list or keep its own vector.
// Standard error goes to a pipe of its own, which lets the tests compare messages and output
// separately.
run_result run(const char* program, std::vector<std::string> arguments, const std::string& input = "") {
    run_options o;
    o.arguments = std::move(arguments);
    o.input_bytes = input;
    o.errors = stderr_kind::pipe;
    return run_program(program, o);
}

// The flags default to none, so a bare call judges the input by the validator's own rules alone.
run_result validate(const std::string& input, std::vector<std::string> flags = {}) {
    return run(VALIDATOR_PATH, std::move(flags), input);
}

using solver::testing::file_bytes;

TEST(ValidatorEndToEnd, StatusAndReason) {
    // Status 42 goes with an empty standard error, and 43 with one line of reason. The last two
    // inputs are well formed but refused, because the solver would end in a runtime error on them.
    const struct { std::string input; std::vector<std::string> flags; int status; std::string errors; } cases[] = {
        {file_bytes(SAMPLES_DIR "/sample.in"), {"--crlf"}, 42, ""},
        {"12 3\n", {}, 42, ""},
        {"12  3\n", {}, 43, "line 1, column 4: two blanks between x and n\n"},
        {"12 3\n", {"--x-min", "100"}, 43, "line 1, column 1: x = 12 is below --x-min 100\n"},
        {"0.5 1\n", {}, 43, "the solver ends with Runtime error 200 at 0002:003A. (x below 1: no divisor candidate, division by zero)\n"},
        {"-4 1\n", {"--n-max", "1"}, 43, "the solver ends with Runtime error 207 at 0002:0022. (x negative: no square root, invalid floating-point operation)\n"},
    };
    for (const auto& c : cases) {
        const run_result r = validate(c.input, c.flags);
        EXPECT_EQ(r.exit_status, c.status) << c.input;
        EXPECT_EQ(r.errors, text_stream(c.errors)) << c.input;
        // The verdict is in the status and on standard error, so standard output stays empty for
        // accepted input too.
        EXPECT_EQ(r.output, "") << c.input;
    }
}

TEST(ValidatorEndToEnd, ABadCommandLineIsTheOrganisersMistake) {
    // The input used with these is valid and gives 42 without flags, so status 2 comes from the
    // command line alone. The pair --n-min 5 --n-max 3 is made of two sound values that contradict
    // each other.
    const std::vector<std::vector<std::string>> bad = {
        {"--frob"}, {"12"}, {"--x-min"}, {"--x-min", "abc"}, {"--n-min", "5", "--n-max", "3"}, {"--max-candidates", "-1"},
    };
    for (const auto& flags : bad) {
        const run_result r = validate("12 3\n", flags);
        EXPECT_EQ(r.exit_status, 2) << flags[0];
        // With a start position of 0, rfind can match only at the beginning, so a result of 0
        // means that the text has this prefix.
        EXPECT_EQ(r.errors.rfind("validator: ", 0), 0u) << r.errors;
        EXPECT_NE(r.errors.find("Try 'validator --help'."), std::string::npos) << r.errors;
        EXPECT_EQ(r.output, "");
    }
    // The input is empty here: help has to be answered with 0 and on standard output, without a
    // verdict on the test.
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
    EXPECT_EQ(r.errors, text_stream("line 1, column 65: x has more than 64 bytes; the solver's reader takes at most 64 "
                                    "for x and would split it\n"));
    // The status and message would be the same if the whole number were gathered first; only the
    // peak memory tells the two apart.
    EXPECT_LT(r.peak_rss_kib, solver::testing::RSS_BOUND_KIB);
}

TEST(ValidatorEndToEnd, StandardInputThatCannotBeRead) {
    run_options o;
    o.input = stdin_kind::path;
    // A directory as standard input makes the read itself fail. That must give its own reason and
    // not pass for an empty test; the system's part of the message varies, so it comes from a
    // constant.
    o.input_path = "/";
    o.errors = stderr_kind::pipe;
    const run_result r = run_program(VALIDATOR_PATH, o);
    EXPECT_EQ(r.exit_status, 43);
    EXPECT_EQ(r.errors,
              text_stream(std::string("standard input cannot be read: ") + solver::testing::DIRECTORY_READ_ERROR + "\n"));
}

// Each test works in the scratch directory dir. The helpers keep the bounds in one place, so that
// a set is validated under the same limits it was generated with.
class GenerateEndToEnd : public solver::testing::scratch_folder {
protected:
    // The default set, or one test of each class with shorter searches where the tests
    // run slow.
    static constexpr size_t SET_SIZE = solver::testing::SMALL_GENERATED_SETS ? 13 : 40;
    // Kept apart from --count because these flags go to the validator as well as to the generator.
    // The list is empty when the full sets are used.
    static std::vector<std::string> small_set_bounds() {
        if (!solver::testing::SMALL_GENERATED_SETS) return {};
        return {"--max-candidates", std::to_string(solver::testing::SMALL_SET_CANDIDATES)};
    }
    // The count added here must agree with SET_SIZE. With full sets the arguments come back
    // unchanged, and the generator's own default has to give the 40 tests expected.
    static std::vector<std::string> with_cheap_bounds(std::vector<std::string> args) {
        if (solver::testing::SMALL_GENERATED_SETS) args.insert(args.end(), {"--count", "13"});
        for (const std::string& flag : small_set_bounds()) args.push_back(flag);
        return args;
    }
    run_result generate(std::vector<std::string> args) {
        args.insert(args.begin(), "generate");
        return run(DERIVATIVE_JUDGE_PATH, args);
    }
    // Every file of a directory, by name.
    static std::map<std::string, std::string> files_in(const fs::path& folder) {
        // Directory iteration has no fixed order. The map sorts by name, so begin and rbegin are
        // the first and last test, and comparing two maps compares names and bytes together.
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::directory_iterator(folder)) files[entry.path().filename().string()] = file_bytes(entry.path());
        return files;
    }
};

TEST_F(GenerateEndToEnd, OneSeedTheSameFilesAnotherSeedOthers) {
    // The parent of b/nested is not made here, so the generator has to create both levels.
    const std::string a = dir + "/a", b = dir + "/b/nested", c = dir + "/c";
    for (const auto& [out, seed] : {std::pair{a, "1"}, {b, "1"}, {c, "2"}}) {
        const run_result r = generate(with_cheap_bounds({"--seed", seed, "--out", out}));
        EXPECT_EQ(r.exit_status, 0) << r.errors;
        EXPECT_EQ(r.errors, "");
        EXPECT_EQ(r.output, text_stream(std::to_string(SET_SIZE) + " tests in " + out + "\n"));
    }
    const auto files = files_in(a);
    EXPECT_EQ(files.size(), SET_SIZE);
    EXPECT_EQ(files, files_in(b));
    EXPECT_NE(files, files_in(c));
    EXPECT_EQ(files.begin()->first, "001-sample.in");
    // Names carry a three-digit number: 40 tests end with 040-heavy.in and 13 with 013-heavy.in.
    // The single leading zero written here fits set sizes of two digits only.
    EXPECT_EQ(files.rbegin()->first, "0" + std::to_string(SET_SIZE) + "-heavy.in");
    for (const auto& [name, bytes] : files) {
        const run_result v = validate(bytes, small_set_bounds());
        EXPECT_EQ(v.exit_status, 42) << name << ": " << v.errors;
    }
}

TEST_F(GenerateEndToEnd, NothingOfTheOrganisersIsOverwritten) {
    const std::string out = dir + "/tests";
    fs::create_directory(out);
    // The organiser's file has the very name that the generator gives its first test, so writing
    // without a check would replace it.
    file("tests/001-sample.in", "my own test\n");
    const run_result r = generate({"--seed", "1", "--count", "1", "--out", out});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.errors, text_stream("derivative-judge generate: " + out +
                                    " already holds tests (001-sample.in); the generator writes only into a directory "
                                    "without .in files\n"));
    // Comparing the whole directory catches an added file as well as a changed one.
    EXPECT_EQ(files_in(out), (std::map<std::string, std::string>{{"001-sample.in", "my own test\n"}}));

    // An output path that is a regular file is refused as well, and its content is kept.
    const std::string plain = file("plain", "x");
    EXPECT_EQ(generate({"--seed", "1", "--count", "1", "--out", plain}).exit_status, 1);
    EXPECT_EQ(file_bytes(plain), "x");
}

TEST_F(GenerateEndToEnd, BoundsTheClassesCannotMeet) {
    // A class the bounds leave empty is named; the fewer tests are written only with
    // --allow-fewer: status 1 and nothing written without it, 0 with it.
    const std::string integer = dir + "/integer";
    // Thirteen tests mean one of each class. With --integer the tolerance class can give none,
    // which leaves 12.
    const std::vector<std::string> args = {"--seed", "3", "--count", "13", "--integer", "--max-candidates", "3000000",
                                           "--crlf", "--out", integer};
    const run_result short_set = generate(args);
    EXPECT_EQ(short_set.exit_status, 1);
    EXPECT_EQ(short_set.errors,
              text_stream("derivative-judge generate: tolerance: 0 of 1 tests: --integer leaves x no fraction\n"
                          "derivative-judge generate: only 12 of the 13 tests within the bounds; nothing written "
                          "(--allow-fewer writes them)\n"));
    EXPECT_FALSE(fs::exists(integer));
    // Only --allow-fewer is added, so the change of status from 1 to 0 is due to that flag. The
    // line about the empty class is still printed.
    std::vector<std::string> fewer = args;
    fewer.push_back("--allow-fewer");
    const run_result r = generate(fewer);
    EXPECT_EQ(r.exit_status, 0);
    EXPECT_EQ(r.errors,
              text_stream("derivative-judge generate: tolerance: 0 of 1 tests: --integer leaves x no fraction\n"));
    const auto files = files_in(integer);
    EXPECT_EQ(files.size(), 12u);
    for (const auto& [name, bytes] : files)
        EXPECT_EQ(validate(bytes, {"--integer", "--crlf", "--max-candidates", "3000000"}).exit_status, 42) << name;

    // No test at all: status 1, and no directory made.
    const std::string none = dir + "/none";
    // With n at least 1 and x at most 0 the solver has no answer to give, so no class can supply a
    // valid test. The message is searched for because other lines may surround it.
    const run_result empty = generate({"--seed", "3", "--n-min", "1", "--n-max", "3", "--x-max", "0", "--out", none});
    EXPECT_EQ(empty.exit_status, 1);
    EXPECT_NE(empty.errors.find(text_stream("derivative-judge generate: no test within the bounds; nothing written\n")),
              std::string::npos);
    EXPECT_FALSE(fs::exists(none));
}

TEST_F(GenerateEndToEnd, ABadCommandLine) {
    const std::vector<std::vector<std::string>> bad = {
        {"--out", dir + "/x"}, {"--seed", "1"}, {"--seed", "x", "--out", dir}, {"--seed", "1", "--count", "0", "--out", dir},
        {"--seed", "1", "--count", "10000", "--out", dir}, {"--seed", "1", "--out", dir, "--frob"},
        {"--seed", "1", "--out", dir, "--x-min", "2", "--x-max", "1"}, {"--seed"},
    };
    for (const auto& args : bad) {
        const run_result r = generate(args);
        EXPECT_EQ(r.exit_status, 2) << args[0];
        EXPECT_EQ(r.errors.rfind("derivative-judge generate: ", 0), 0u) << r.errors;
    }
    // Several of the refused commands name dir itself as the output, so a single file written by
    // one of them would show here.
    EXPECT_TRUE(fs::is_empty(dir));
    // These call the program directly, since generate() would put its subcommand in front.
    for (const auto& args : std::vector<std::vector<std::string>>{{}, {"frob"}})
        EXPECT_EQ(run(DERIVATIVE_JUDGE_PATH, args).exit_status, 2);
    const run_result help = run(DERIVATIVE_JUDGE_PATH, {"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.output.find("generate"), std::string::npos);
    EXPECT_EQ(generate({"--help"}).exit_status, 0);
}

// The wrong-answer submission that does the task in doubles: on the generated set,
// in order, one of its answers begins with another integer than the solver's.
TEST_F(GenerateEndToEnd, TheDefaultSetFailsTheDoubleSolution) {
    const std::string out = dir + "/set";
    ASSERT_EQ(generate(with_cheap_bounds({"--seed", "1", "--out", out})).exit_status, 0);
    // Reading by token skips the blank that may lead an answer: " 80" gives "80". The tokens are
    // compared as text, and empty output gives an empty token.
    const auto first_integer = [](const std::string& text) {
        std::istringstream in(text);
        std::string token;
        in >> token;
        return token;
    };
    std::string failed;
    // The map's order is that of the numbered names, so the loop meets the tests as a judge would
    // run them and stops at the first difference.
    for (const auto& [name, bytes] : files_in(out)) {
        const run_result solver = run(SOLVER_PATH, {}, bytes), wrong = run(DOUBLE_SOLUTION_PATH, {}, bytes);
        // Without a real answer from the solver the comparison means nothing, so this ends the
        // test, while a bad status of the double solution is only recorded.
        ASSERT_EQ(solver.exit_status, 0) << name;
        EXPECT_EQ(wrong.exit_status, 0) << name;
        if (first_integer(solver.output) != first_integer(wrong.output)) {
            failed = name;
            break;
        }
    }
    EXPECT_NE(failed, "");
    // The first test to tell the two apart must be of the double class; a difference in an earlier
    // class fails here.
    EXPECT_NE(failed.find("-double.in"), std::string::npos) << failed << " fails it before the double class";
}

}  // namespace

namespace {

// The Windows build leaves package, verify and path out: each says so, with status 1,
// and makes nothing.
TEST(DerivativeJudgeOnWindows, ThePackageCommandsSayTheyAreLeftOut) {
    if (!solver::testing::WINDOWS) GTEST_SKIP() << "the packages are made here; their own tests run";
    // Only the parent directory is made, so the later check that this path is absent shows that no
    // command created it.
    const std::string out = solver::testing::make_scratch_directory() + "/package";
    for (const auto& args : std::vector<std::vector<std::string>>{
             {"package", "--format", "kattis", "--seed", "1", "--out", out}, {"verify", out}, {"path", "solver"}}) {
        const run_result r = run(DERIVATIVE_JUDGE_PATH, args);
        EXPECT_EQ(r.exit_status, 1) << args[0];
        EXPECT_EQ(r.output, "") << args[0];
        EXPECT_EQ(r.errors, text_stream("derivative-judge " + args[0] +
                                        " is not in the Windows build: the packages are for judging systems that "
                                        "run on Linux and ship the Linux build's programs; run derivative-judge " +
                                        args[0] + " of the Linux build.\n"));
    }
    EXPECT_FALSE(fs::exists(out));
    // There is no fixture to clean up here. The parent of out is the scratch directory itself, and
    // it is removed only after the check above has looked inside it.
    solver::testing::remove_scratch_directory(fs::path(out).parent_path().string());
}

}  // namespace
