// The Polygon package as processes: made from a seed and from a hand-made directory,
// verified whole and with one fault each; its checker and validator, single files in
// testlib's form, compiled at gnu++17 and gnu++20 against the package's own testlib.h
// and held case by case against the built checker-testlib and validator; and the
// format's numbers (milliseconds, test paths) at their edges.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "emulator.h"
#include "file_bytes.h"
#include "package/package_io.h"
#include "package/polygon_package.h"
#include "run_program.h"
#include "scratch_folder.h"

namespace {

namespace fs = std::filesystem;
using solver::testing::run_options;
using solver::testing::run_program;
using solver::testing::run_result;
using solver::testing::stderr_kind;

#define SKIP_UNDER_EMULATION()                                                                          \
    if (SOLVER_TEST_EMULATED)                                                                           \
    GTEST_SKIP() << "under qemu-user a program of the target cannot start another one (no binfmt), and " \
                    "verify and these tests compile and run the package's sources"

using solver::testing::file_bytes;

void write_bytes(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

run_result run(const std::string& program, std::vector<std::string> args, const std::string& input = "") {
    run_options o;
    o.arguments = std::move(args);
    o.input_bytes = input;
    o.errors = stderr_kind::pipe;
    // Only the search path: verify and the compilers find g++ and its tools by it.
    const char* path = std::getenv("PATH");
    o.environment = {std::string("PATH=") + (path ? path : "/usr/bin:/bin")};
    return run_program(program, o);
}

run_result judge(std::vector<std::string> args) { return run(DERIVATIVE_JUDGE_PATH, std::move(args)); }

class PolygonPackage : public solver::testing::scratch_folder {
protected:
    // A package made into dir/NAME, with its checker and validator compiled at the
    // standard given: their paths.
    struct compiled {
        std::string check, validator;
    };
    compiled compile(const std::string& package, const std::string& standard) {
        compiled c;
        for (const char* name : {"check", "validator"}) {
            const std::string program = package + "/" + name + "-" + standard;
            const run_result r = run(GXX_PATH, {"-std=" + standard, "-O1", "-Wall", "-Wextra", "-o", program,
                                                package + "/files/" + name + ".cpp"});
            EXPECT_EQ(r.exit_status, 0) << name << " at " << standard << ":\n" << r.errors.substr(0, 2000);
            // Warnings of testlib.h itself are not the package's; none may come from the file.
            EXPECT_EQ(r.errors.find(std::string(name) + ".cpp:"), std::string::npos) << r.errors.substr(0, 2000);
            (std::string(name) == "check" ? c.check : c.validator) = program;
        }
        return c;
    }
};

TEST_F(PolygonPackage, FromASeedAndFromAHandMadeDirectoryVerified) {
    SKIP_UNDER_EMULATION();
    const std::string seeded = dir + "/seeded", handmade = dir + "/handmade.zip";
    // A title that XML must escape, read back by verify's XML parser.
    const run_result a = judge({"package", "--format", "polygon", "--seed", "1", "--count", "13", "--max-candidates",
                                "5000000", "--title", "A & <B> \"C\" 'D'", "--time-limit", "2.5", "--out", seeded});
    ASSERT_EQ(a.exit_status, 0) << a.errors;
    EXPECT_EQ(a.output, seeded + ": a Polygon package (directory) with 1 sample and 12 tests\n");  // the sample class left out
    const std::string xml = file_bytes(seeded + "/problem.xml");
    EXPECT_NE(xml.find("value=\"A &amp; &lt;B&gt; &quot;C&quot; 'D'\""), std::string::npos) << xml;
    EXPECT_NE(xml.find("<time-limit>2500</time-limit>"), std::string::npos);
    EXPECT_NE(xml.find("<test-count>13</test-count>"), std::string::npos);
    EXPECT_EQ(file_bytes(seeded + "/tests/01"), "12 3\n");
    EXPECT_EQ(file_bytes(seeded + "/tests/01.a"), " 80\n");
    EXPECT_EQ(file_bytes(seeded + "/files/testlib.h"), file_bytes(TESTLIB_HEADER));
    EXPECT_EQ(file_bytes(seeded + "/statements/.pdf/english/problem.pdf").substr(0, 5), "%PDF-");

    const run_result b = judge({"package", "--format", "polygon", "--tests", HANDMADE_DIR, "--out", handmade});
    ASSERT_EQ(b.exit_status, 0) << b.errors;
    for (const std::string& package : {seeded, handmade}) {
        const run_result v = judge({"verify", package});
        EXPECT_EQ(v.exit_status, 0) << v.output << v.errors;
        EXPECT_EQ(v.output.rfind(package + ": verified, a Polygon package with ", 0), 0u) << v.output;
    }
}

TEST_F(PolygonPackage, VerifyFindsEachFaultAlone) {
    SKIP_UNDER_EMULATION();
    const std::string sound = dir + "/sound";
    ASSERT_EQ(judge({"package", "--format", "polygon", "--tests", HANDMADE_DIR, "--out", sound}).exit_status, 0);
    organiser::package_files files;
    organiser::package_form form;
    ASSERT_EQ(organiser::read_package(sound, files, form), "");
    const auto edit = [&](const std::string& path, const auto& change) {
        organiser::package_files changed = files;
        for (organiser::package_file& f : changed)
            if (f.path == path) change(f.bytes);
        return changed;
    };
    const auto replace = [](const std::string& from, const std::string& to) {
        return [=](std::string& bytes) { bytes.replace(bytes.find(from), from.size(), to); };
    };
    const struct {
        const char* fault;
        organiser::package_files files;
        std::string line;  // the start of the one line
    } cases[] = {
        {"an answer changed", edit("tests/03.a", [](std::string& b) { b.insert(0, "1"); }), "tests/03.a: holds '1"},
        {"a CR in an answer", edit("tests/02.a", [](std::string& b) { b.insert(b.size() - 1, "\r"); }),
         "tests/02.a: a CR byte at offset"},
        {"another path pattern", edit("problem.xml", replace("tests/%02d.a<", "tests/%03d.a<")),
         "problem.xml: the path patterns are 'tests/%02d' and 'tests/%03d.a'"},
        {"a checker that does not compile", edit("files/check.cpp", [](std::string& b) { b += "}\n"; }),
         "files/check.cpp: g++ does not compile it beside files/testlib.h"},
        {"a document type", edit("problem.xml", replace("<problem ", "<!DOCTYPE problem [<!ENTITY e \"x\">]>\n<problem ")),
         "problem.xml: a document type declaration"},
    };
    int k = 0;
    for (const auto& c : cases) {
        const std::string path = dir + "/broken-" + std::to_string(++k);
        ASSERT_EQ(organiser::write_package(c.files, path, organiser::package_form::directory), "");
        const run_result r = judge({"verify", path});
        EXPECT_EQ(r.exit_status, 1) << c.fault;
        const std::vector<std::string> lines = lines_of(r.output);
        ASSERT_EQ(lines.size(), 1u) << c.fault << ":\n" << r.output;
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << c.fault << ": " << lines[0];
    }
}

// The single-file checker against checker-testlib, the adapter of the same protocol
// built from the same core: the same status and message on every case, at both
// standards; and the single-file validator against the validator program with the
// package's bounds, a sample excepted from them as the package's own tests are.
TEST_F(PolygonPackage, SingleFilesCompileAndJudgeAsTheBuiltPrograms) {
    SKIP_UNDER_EMULATION();
    const std::string package = dir + "/bounded", secret = dir + "/secret";
    fs::create_directory(secret);
    write_bytes(secret + "/1.in", "100 3\n");
    write_bytes(secret + "/2.in", "250 2\n");
    const run_result made = judge({"package", "--format", "polygon", "--tests", secret, "--x-min", "100", "--n-max",
                                   "70000", "--out", package});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    const std::string long_value(3 << 20, '7');
    const struct {
        std::string output, answer;
    } judged[] = {
        {"80\n", " 80\n"}, {"81\n", " 80\n"}, {"", " 80\n"}, {"abc", "7\n"}, {"-5\n", "5\n"}, {"+007", "7"},
        {"7 8 9\n", "7\n"}, {"80\r\n", " 80\r\n"}, {"\xff\xfe", "1\n"}, {"5\n", ""}, {"5\n", "Runtime error 200"},
        {long_value, long_value + "\n"}, {long_value + "6", long_value + "7"}, {"-0", "0"},
    };
    const std::vector<std::string> bounds{"--x-min", "100", "--n-max", "70000"};
    const struct {
        std::string input;
        std::vector<std::string> flags;  // the validator's: the package's bounds, but for its sample
    } tests[] = {
        {"12 3\n", {}},  // the bundled sample, below --x-min: checked without the bounds
        {"13 3\n", bounds}, {"100 3\n", bounds}, {"99.9 3\n", bounds}, {"120 70001\n", bounds},
        {"120  3\n", bounds}, {"1e400 3\n", bounds}, {"120 3\r\n", bounds}, {"120 3\n\xff", bounds}, {"", bounds},
        {"123456789012345678901234567890 5\n", bounds},
    };
    for (const char* standard : {"gnu++17", "gnu++20"}) {
        const compiled c = compile(package, standard);
        int k = 0;
        for (const auto& j : judged) {
            const std::string stem = package + "/case-" + std::to_string(++k);
            write_bytes(stem + ".out", j.output);
            write_bytes(stem + ".ans", j.answer);
            const std::vector<std::string> args{stem + ".in", stem + ".out", stem + ".ans"};
            const run_result expected = run(CHECKER_TESTLIB_PATH, args), got = run(c.check, args);
            EXPECT_EQ(got.exit_status, expected.exit_status) << standard << " case " << k;
            EXPECT_EQ(got.errors, expected.errors) << standard << " case " << k;
        }
        for (const auto& t : tests) {
            const run_result expected = run(VALIDATOR_PATH, t.flags, t.input);
            const run_result got = run(c.validator, {"--testset", "tests", "--group", "1"}, t.input);
            EXPECT_EQ(got.exit_status == 0, expected.exit_status == 42) << standard << " '" << t.input << "'";
            if (expected.exit_status == 43) {
                EXPECT_EQ(got.errors, "FAIL " + expected.errors) << standard;
            }
        }
    }
}

TEST(PolygonFormat, MillisecondsAndTestPaths) {
    const struct {
        const char* seconds;
        uint64_t ms;  // 0: refused
    } limits[] = {
        {"1", 1000}, {"2.5", 2500}, {"0.001", 1}, {"0.0001", 1},  // rounded up, never to 0
        {"1.0005", 1001}, {"2147483.647", 2147483647},          // 2^31 - 1 ms, the most
        {"2147483.648", 0}, {"2147483.6471", 0}, {"99999999999", 0},
    };
    for (const auto& l : limits) {
        uint64_t ms = 0;
        const std::string why = organiser::polygon_time_limit_ms(l.seconds, ms);
        EXPECT_EQ(why.empty(), l.ms != 0) << l.seconds << ": " << why;
        if (l.ms) {
            EXPECT_EQ(ms, l.ms) << l.seconds;
        }
    }
    EXPECT_EQ(organiser::polygon_test_path("tests/%02d", 1), "tests/01");
    EXPECT_EQ(organiser::polygon_test_path("tests/%02d.a", 99), "tests/99.a");
    EXPECT_EQ(organiser::polygon_test_path("tests/%02d", 100), "tests/100");  // as printf and the importers make it
}

}  // namespace
