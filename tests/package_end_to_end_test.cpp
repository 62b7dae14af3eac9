// derivative-judge package, verify, check, list and path as processes: the packages as
// a judging system unpacks them (unzip, the modes it records), what they ship run as
// the system runs it, verify on them whole and with one fault each, the judge's own
// compiler on the shipped sources, every refusal with nothing left behind, and the
// report of a set of tests as text and as JSON.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <functional>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "crafted_zip.h"
#include "check/check_json.h"
#include "check/literal_search.h"
#include "check/time_limit.h"
#include "package/cms_package.h"
#include "emulator.h"
#include "package/kattis_package.h"
#include "package/package_io.h"
#include "package/package_tests.h"
#include "package/statement_pdf.h"
#include "file_bytes.h"
#include "run_program.h"
#include "scratch_folder.h"
#include "package/zip_archive.h"
#include "verify/package_verify.h"

namespace {

namespace fs = std::filesystem;
using organiser::package_file;
using organiser::package_files;
using organiser::package_form;
using solver::testing::run_options;
using solver::testing::run_program;
using solver::testing::run_result;
using solver::testing::stderr_kind;

// The small sets that keep these tests quick everywhere: one test of each class, the
// heaviest search bounded.
const std::vector<std::string> SMALL_SET = {"--seed", "1", "--count", "13", "--max-candidates", "5000000"};
// The validator's form of the bound in SMALL_SET: a package records it for its secret tests, and
// the Kattis zip test compares that record with this text. The two constants have to name the same
// number.
const std::string SMALL_SET_FLAGS = "--max-candidates 5000000";

// GTEST_SKIP returns from the function it stands in, so this and the two macros below work only in
// the body of a test, not in a helper that it calls. The text ends without a semicolon because the
// caller adds it.
#define SKIP_WITHOUT_STATIC_PROGRAMS()                                                                  \
    if (!JUDGE_PROGRAMS_STATIC)                                                                         \
    GTEST_SKIP() << "this build links its programs dynamically (sanitizers), and a package ships only " \
                    "statically linked ones"
#define SKIP_UNDER_EMULATION(what)                                                                  \
    if (SOLVER_TEST_EMULATED)                                                                       \
    GTEST_SKIP() << "under qemu-user a program of the target cannot start another one (no binfmt), " \
                    "and " what
#define SKIP_WITHOUT_ZIP()                                                                \
    if (!organiser::zip_supported() || std::string(UNZIP_PATH).empty())                   \
    GTEST_SKIP() << "this build has no libzip (a cross build), or unzip is not installed"

using solver::testing::file_bytes;

// Every regular file under a directory, by its path relative to it.
std::map<std::string, std::string> tree(const fs::path& root) {
    // generic_string separates with / on all platforms, so the keys compare directly with the
    // paths inside a package. Directories get no entry of their own, so an empty one does not
    // show.
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[e.path().lexically_relative(root).generic_string()] = file_bytes(e.path());
    return files;
}

// A final LF ends a line and starts no new one, so two lines that both end in LF give two entries,
// and empty text gives none. The tests that count faults rely on this.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class PackageEndToEnd : public solver::testing::scratch_folder {
protected:
    static run_result judge(std::vector<std::string> args) {
        run_options o;
        o.arguments = std::move(args);
        o.errors = stderr_kind::pipe;
        return run_program(DERIVATIVE_JUDGE_PATH, o);
    }
    static run_result package(std::vector<std::string> args) {
        args.insert(args.begin(), "package");
        return judge(args);
    }
    // package with the small set of tests.
    static run_result small_package(std::vector<std::string> args) {
        args.insert(args.end(), SMALL_SET.begin(), SMALL_SET.end());
        return package(args);
    }
    // The small set of tests, generated into a directory.
    std::string generated_set() {
        const std::string set = dir + "/set";
        std::vector<std::string> args = {"generate", "--out", set};
        args.insert(args.end(), SMALL_SET.begin(), SMALL_SET.end());
        EXPECT_EQ(judge(args).exit_status, 0);
        return set;
    }
    // A program of the build machine (unzip, sh, a shipped program) with its
    // arguments, standard input from a file.
    static run_result host(const std::string& program, std::vector<std::string> args,
                           const std::string& input = "/dev/null") {
        run_options o;
        o.arguments = std::move(args);
        o.input = solver::testing::stdin_kind::path;
        o.input_path = input;
        o.errors = stderr_kind::pipe;
        o.environment = {"PATH=/usr/bin:/bin"};
        return run_program(program, o);
    }
    // The solver's answer as a package holds it: the solver program's own output,
    // its CR LF made an LF.
    static std::string lf_answer(const std::string& input) {
        run_options o;
        o.input_bytes = input;
        std::string answer = run_program(SOLVER_PATH, o).output;
        EXPECT_EQ(answer.substr(answer.size() - 2), "\r\n");
        return answer.erase(answer.size() - 2, 1);
    }
    // What unzip makes of an archive, and the modes that zipinfo lists.
    std::map<std::string, std::string> unzipped(const std::string& zip, std::map<std::string, std::string>& modes) {
        const std::string out = dir + "/unzipped";
        const run_result r = host(UNZIP_PATH, {"-q", zip, "-d", out});
        EXPECT_EQ(r.exit_status, 0) << r.errors;
        for (const std::string& line : lines_of(host(UNZIP_PATH, {"-Z", zip}).output))
            if (line.size() > 10 && (line[0] == '-' || line[0] == 'd'))
                modes[line.substr(line.rfind(' ') + 1)] = line.substr(0, 10);
        return tree(out);
    }
    // Verify's standard output and status.
    static run_result verify(const std::string& path) { return judge({"verify", path}); }
};

// The shipped sources: the solver as one file, and the double solution.
std::set<std::string> shipped_sources() {
    return {"submissions/accepted/solver.cpp", "submissions/wrong_answer/double/double_solution.cpp",
            "submissions/wrong_answer/double/double_solution.h"};
}

// The code limit that problem.yaml declares for the shipped solver: none when the
// judging tools' default of 128 KiB holds it.
std::string code_limit_lines(const std::string& solver_cpp) {
    const size_t kib = (solver_cpp.size() + 1023) / 1024;
    return kib > 128 ? "limits:\n  code: " + std::to_string(kib) + "\n" : "";
}

// A package is a function of its tests and flags: made again a moment later, in
// another directory, the zip is the same bytes (no clock in the entries or the PDF).
TEST_F(PackageEndToEnd, TheSameTestsMakeTheSameZip) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_WITHOUT_ZIP();
    fs::create_directories(dir + "/a");
    fs::create_directories(dir + "/b");
    ASSERT_EQ(small_package({"--out", dir + "/a/derivative.zip"}).exit_status, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(2100));  // past the zip's two-second grain
    ASSERT_EQ(small_package({"--out", dir + "/b/derivative.zip"}).exit_status, 0);
    EXPECT_TRUE(file_bytes(dir + "/a/derivative.zip") == file_bytes(dir + "/b/derivative.zip"));
}

TEST_F(PackageEndToEnd, KattisZipAsTheJudgingSystemUnpacksAndRunsIt) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_WITHOUT_ZIP();
    const std::string zip = dir + "/derivative.zip";
    const run_result made = small_package({"--format", "kattis", "--time-limit", "2", "--out", zip});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    EXPECT_EQ(made.output, zip + ": a Kattis problem package (zip) with 1 sample and 12 tests\n");

    std::map<std::string, std::string> modes;
    const auto files = unzipped(zip, modes);
    std::set<std::string> expected = shipped_sources();
    if (organiser::statement_pdf_supported()) expected.insert("problem_statement/problem.pdf");
    for (const char* name : {"problem.yaml", ".timelimit", "problem_statement/problem.en.tex",
                             "problem_statement/problem.html", "data/sample/001.in", "data/sample/001.ans",
                             "data/secret/testdata.yaml", "input_validators/derivative/run",
                             "input_validators/derivative/build", "output_validators/derivative/run",
                             "output_validators/derivative/build"})
        expected.insert(name);
    // The generator's tests under their own names, but for its first, the bundled
    // sample, which the samples already hold.
    const std::string set_dir = dir + "/set";
    ASSERT_EQ(judge({"generate", "--seed", "1", "--count", "13", "--max-candidates", "5000000", "--out", set_dir})
                  .exit_status,
              0);
    for (const auto& [name, bytes] : tree(set_dir))
        if (bytes != "12 3\n")
            for (const char* ext : {".in", ".ans"})
                expected.insert("data/secret/" + name.substr(0, name.size() - 3) + ext);
    std::set<std::string> names;
    for (const auto& [name, bytes] : files) names.insert(name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(made.errors, "derivative-judge package: generated 001-sample.in: a sample's input, left out of the "
                           "secret tests (--sample-in-secret keeps it)\n");
    // Every directory has its entry, for DOMjudge, which takes a submission of several
    // files only from one.
    std::set<std::string> directories;
    for (const std::string& name : names)
        for (size_t slash = name.find('/'); slash != std::string::npos; slash = name.find('/', slash + 1))
            directories.insert(name.substr(0, slash + 1));
    for (const std::string& d : directories) EXPECT_EQ(modes[d], "drwxr-xr-x") << d;
    for (const auto& [name, mode] : modes) {
        if (name.ends_with("/")) continue;
        EXPECT_EQ(mode, name.ends_with("/run") || name.ends_with("/build") ? "-rwxr-xr-x" : "-rw-r--r--") << name;
    }

    // The time limit in .timelimit only: problemtools refuses limits.time_limit in the
    // legacy format.
    EXPECT_EQ(files.at("problem.yaml"),
              "# The derivative task, made by derivative-judge package.\nname: \"Derivative\"\n"
              "uuid: ce4fdb61-a78f-54a0-99b3-be68404cb3ad\nvalidation: custom\n" +
                  code_limit_lines(files.at("submissions/accepted/solver.cpp")));
    EXPECT_EQ(files.at(".timelimit"), "2\n");
    EXPECT_EQ(files.at("data/secret/testdata.yaml"), "input_validator_flags: \"" + SMALL_SET_FLAGS + "\"\n");
    EXPECT_EQ(files.at("data/sample/001.in"), "12 3\n");
    EXPECT_EQ(files.at("problem_statement/problem.en.tex").rfind("\\problemname{Derivative}\n", 0), 0u);
    EXPECT_NE(files.at("problem_statement/problem.html").find("<h1>Derivative</h1>"), std::string::npos);
    EXPECT_EQ(files.at("input_validators/derivative/build"), organiser::PREBUILT_BUILD_SCRIPT);

    // What a judging system does with it: the validator with the group's flags on every
    // input, the output validator on every answer, which the solver program reproduces.
    const std::string root = dir + "/unzipped/";
    fs::create_directory(dir + "/feedback");
    for (const auto& [name, bytes] : files) {
        if (!name.starts_with("data/")) continue;
        EXPECT_EQ(bytes.find('\r'), std::string::npos) << name;
        if (!name.ends_with(".in")) continue;
        const std::string stem = name.substr(0, name.size() - 3);
        EXPECT_EQ(files.at(stem + ".ans"), lf_answer(bytes)) << name;
        std::vector<std::string> flags;
        if (name.starts_with("data/secret/")) flags = {"--max-candidates", "5000000"};
        const run_result valid = host(root + "input_validators/derivative/run", flags, root + name);
        EXPECT_EQ(valid.exit_status, 42) << name << ": " << valid.errors;
        const run_result accepted = host(root + "output_validators/derivative/run",
                                         {root + name, root + stem + ".ans", dir + "/feedback/"}, root + stem + ".ans");
        EXPECT_EQ(accepted.exit_status, 42) << name;
    }

    const run_result verified = verify(zip);
    EXPECT_EQ(verified.exit_status, 0) << verified.output;
    EXPECT_EQ(verified.output, zip + ": verified, a Kattis problem package with 1 sample and 12 secret tests: every "
                                     "answer remade, every input valid, the output validator accepts every answer "
                                     "and refuses it changed\n");
}

// problem.yaml with a line under limits: (made when there is none).
std::string with_limit(std::string yaml, const std::string& line) {
    const size_t at = yaml.find("limits:\n");
    if (at == std::string::npos) return yaml + "limits:\n  " + line + "\n";
    return yaml.insert(at + 8, "  " + line + "\n");
}

// problem.yaml without its limits.code line, and with this one.
std::string with_code_limit(std::string yaml, int kib) {
    const size_t at = yaml.find("  code: ");
    if (at != std::string::npos) yaml.erase(at, yaml.find('\n', at) + 1 - at);
    return with_limit(yaml, "code: " + std::to_string(kib));
}

// Each fault alone in an otherwise sound package is one line of verify's, status 1: the
// faults of this tool's own checks, and those that the judging tools report for the
// version at hand (problemtools and DOMjudge for the legacy version, BAPCtools for
// 2025-09).
TEST_F(PackageEndToEnd, VerifyFindsEachFaultAlone) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_WITHOUT_ZIP();
    SKIP_UNDER_EMULATION("verify runs the shipped programs");
    const auto sound_package = [&](const std::string& format) {
        const std::string zip = dir + "/sound" + (format == "kattis" ? "" : "2025") + ".zip";
        EXPECT_EQ(small_package({"--format", format, "--out", zip}).exit_status, 0);
        package_files files;
        package_form form;
        EXPECT_EQ(organiser::read_package(zip, files, form), "");
        return files;
    };
    const package_files legacy = sound_package("kattis"), v2025 = sound_package("kattis-2025-09");
    const auto edit = [](const package_files& sound, const std::string& path, const auto& change) {
        package_files files = sound;
        for (package_file& f : files)
            if (f.path == path) change(f);
        return files;
    };
    const auto without = [](const package_files& sound, const std::string& path) {
        package_files files = sound;
        std::erase_if(files, [&](const package_file& f) { return f.path == path; });
        return files;
    };
    // The secret tests' names, as the package keeps them.
    std::vector<std::string> secret;
    for (const package_file& f : legacy)
        if (f.path.starts_with("data/secret/") && f.path.ends_with(".in")) secret.push_back(f.path.substr(0, f.path.size() - 3));
    ASSERT_GE(secret.size(), 3u);
    const std::string dynamic_validator = file_bytes(VALIDATOR_DYNAMIC_PATH);
    const std::string solver_size = std::to_string(organiser::find_file(legacy, "submissions/accepted/solver.cpp")->bytes.size());
    package_files repeated = v2025;
    for (const char* ext : {".in", ".ans"})
        repeated.push_back({std::string("data/secret/000-repeated") + ext,
                            organiser::find_file(v2025, std::string("data/sample/001") + ext)->bytes, 0644});
    package_files timelimit = v2025;
    timelimit.push_back({".timelimit", "2\n", 0644});
    const struct {
        const char* fault;
        package_files files;
        std::string line;  // the start of the one line
    } cases[] = {
        {"an answer changed", edit(legacy, secret[0] + ".ans", [](package_file& f) { f.bytes.insert(0, "1"); }),
         secret[0] + ".ans: holds '1"},
        {"a run file without its mode", edit(legacy, "input_validators/derivative/run", [](package_file& f) { f.mode = 0644; }),
         "input_validators/derivative/run: mode 0644, not executable"},
        {"a CR in data/", edit(legacy, secret[1] + ".ans", [](package_file& f) { f.bytes.insert(f.bytes.size() - 1, "\r"); }),
         secret[1] + ".ans: a CR byte at offset"},
        {"a dynamically linked program",
         edit(legacy, "input_validators/derivative/run", [&](package_file& f) { f.bytes = dynamic_validator; }),
         "input_validators/derivative/run: not a statically linked program: needs the "},
        {"no validation: custom",
         edit(legacy, "problem.yaml", [](package_file& f) { f.bytes.replace(f.bytes.find("custom"), 6, "default"); }),
         "problem.yaml: validation is not custom"},
        {"a test without its answer", without(legacy, secret[2] + ".ans"), secret[2] + ".in: no .ans beside it"},
        // problemtools: a directory without a build script is no program.
        {"a validator without its build script", without(legacy, "output_validators/derivative/build"),
         "output_validators/derivative/: no build script"},
        {"a build script without its mode",
         edit(legacy, "input_validators/derivative/build", [](package_file& f) { f.mode = 0644; }),
         "input_validators/derivative/build: mode 0644, not executable"},
        // problemtools: a submission beyond the code limit.
        {"a code limit too small", edit(legacy, "problem.yaml", [](package_file& f) { f.bytes = with_code_limit(f.bytes, 64); }),
         "submissions/accepted/solver.cpp: " + solver_size + " bytes, beyond the code limit of 64 KiB"},
        // problemtools refuses limits.time_limit in the legacy format; DOMjudge reads .timelimit.
        {"a time limit in problem.yaml",
         edit(legacy, "problem.yaml", [](package_file& f) { f.bytes = with_limit(f.bytes, "time_limit: 2"); }),
         "problem.yaml: limits.time_limit is not a key of the legacy format"},
        {"no uuid", edit(legacy, "problem.yaml", [](package_file& f) {
             const size_t at = f.bytes.find("uuid: ");
             f.bytes.erase(at, f.bytes.find('\n', at) + 1 - at);
         }),
         "problem.yaml: no uuid"},
        // BAPCtools: a sample repeated as a secret test; .timelimit in 2025-09.
        {"a sample repeated", repeated, "data/secret/000-repeated.in: the input of data/sample/001.in"},
        {".timelimit in 2025-09", timelimit, ".timelimit: not of the 2025-09 format"},
        {"the 2025-09 output validator without its build script", without(v2025, "output_validator/build"),
         "output_validator/: no build script"},
        {"the 2025-09 output validator's answer refused",
         edit(v2025, "output_validator/run", [&](package_file& f) { f.bytes = file_bytes(VALIDATOR_PATH); }),
         "data/sample/001: output_validator/run on the answer itself ends with"},
    };
    int k = 0;
    for (const auto& c : cases) {
        const std::string path = dir + "/broken" + std::to_string(++k) + ".zip";
        ASSERT_EQ(organiser::write_zip(c.files, path), "");
        const run_result r = verify(path);
        EXPECT_EQ(r.exit_status, 1) << c.fault;
        const std::vector<std::string> lines = lines_of(r.output);
        ASSERT_GE(lines.size(), 1u) << c.fault << ":\n" << r.output;
        EXPECT_EQ(lines[0].rfind(c.line, 0), 0u) << c.fault << ": " << lines[0];
        if (std::string(c.fault).find("refused") != std::string::npos) continue;  // one line per test
        EXPECT_EQ(lines.size(), 1u) << c.fault << ":\n" << r.output;
        EXPECT_EQ(r.errors, "derivative-judge verify: " + path + ": 1 fault\n");
    }
    // DOMjudge: a zip without the entry of a directory imports no submission of several
    // files from it (asked in-process, since this tool writes every entry).
    std::vector<std::string> entries = organiser::parent_directories(legacy);
    std::erase(entries, "submissions/wrong_answer/double");
    const organiser::verify_result r = organiser::verify_kattis(legacy, &entries);
    ASSERT_EQ(r.faults.size(), 1u);
    EXPECT_EQ(r.faults[0].rfind("submissions/wrong_answer/double/: no directory entry in the zip", 0), 0u) << r.faults[0];
}

// Small programs that a broken package ships in place of its own (they are no ELF
// files, so verify also names them as not statically linked).
const std::string BLOCKS = "#!/bin/sh\nexec sleep 100\n";
const std::string EXITS_0 = "#!/bin/sh\nexit 0\n";
const std::string EXITS_1 = "#!/bin/sh\nexit 1\n";
const std::string CRASHES = "#!/bin/sh\nkill -SEGV $$\n";
const std::string ACCEPTS_ALL = "#!/bin/sh\nexit 42\n";
const std::string SCORES_1 = "#!/bin/sh\necho 1.0\n";
const std::string SCORES_0 = "#!/bin/sh\necho 0.0\n";
const std::string NOT_STATIC = ": not a statically linked program: not an ELF file";

// A package broken in one place, and the start of each line that verify must print
// for it (none: verify passes it).
struct broken_package {
    const char* fault;
    package_files files;
    std::vector<std::string> lines;
};

// verify's lines and status for a broken package (status 0, a summary, for none).
void expect_verify_lines(const run_result& r, const std::string& path, const broken_package& c) {
    const std::vector<std::string> lines = lines_of(r.output);
    if (c.lines.empty()) {
        EXPECT_EQ(r.exit_status, 0) << c.fault << ":\n" << r.output;
        return;
    }
    EXPECT_EQ(r.exit_status, 1) << c.fault;
    ASSERT_EQ(lines.size(), c.lines.size()) << c.fault << ":\n" << r.output;
    for (size_t n = 0; n < lines.size(); ++n)
        EXPECT_EQ(lines[n].substr(0, c.lines[n].size()), c.lines[n]) << c.fault << ": " << lines[n];
    EXPECT_EQ(r.errors, "derivative-judge verify: " + path + ": " + std::to_string(lines.size()) +
                            (lines.size() == 1 ? " fault\n" : " faults\n"));
}

package_files with_file(package_files files, const std::string& path, const std::string& bytes,
                        uint32_t mode = organiser::TEXT_MODE) {
    std::erase_if(files, [&](const package_file& f) { return f.path == path; });
    files.push_back({path, bytes, mode});
    organiser::sort_by_path(files);
    return files;
}

package_files without(package_files files, const std::string& prefix) {
    std::erase_if(files, [&](const package_file& f) { return f.path.starts_with(prefix); });
    return files;
}

// How verify reads and runs a package, one fault each, named: its YAML read as the
// judging tools read it, and the shipped programs that misbehave run as a judge runs
// them; the forms that the tools read alike pass.
TEST_F(PackageEndToEnd, VerifyReadsAndRunsAsTheJudgesDo) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_WITHOUT_ZIP();
    SKIP_UNDER_EMULATION("verify runs the shipped programs");
    package_files legacy, v2025;
    for (auto [format, files] : {std::pair{"kattis", &legacy}, {"kattis-2025-09", &v2025}}) {
        const std::string zip = dir + "/" + (files == &legacy ? "legacy" : "modern") + ".zip";
        ASSERT_EQ(small_package({"--format", format, "--out", zip}).exit_status, 0);
        package_form form;
        ASSERT_EQ(organiser::read_package(zip, *files, form), "");
    }
    // With a code limit of its own, whether or not the accepted submission's size made
    // one: the cases below change it.
    const std::string legacy_yaml = with_code_limit(organiser::find_file(legacy, "problem.yaml")->bytes, 129);
    const std::string v2025_yaml = with_code_limit(organiser::find_file(v2025, "problem.yaml")->bytes, 129);
    const auto line_after = [](const std::string& yaml) { return std::to_string(std::count(yaml.begin(), yaml.end(), '\n') + 1); };
    const auto replaced = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    const std::string limits_line = line_after(v2025_yaml.substr(0, v2025_yaml.find("limits:")));
    std::vector<std::string> secret;  // the secret tests' names, as the package keeps them
    for (const package_file& f : legacy)
        if (f.path.starts_with("data/secret/") && f.path.ends_with(".in")) secret.push_back(f.path.substr(0, f.path.size() - 3));
    ASSERT_GE(secret.size(), 3u);
    const std::string more = ": " + std::to_string(secret.size() + 1 - 3) + " more runs like these";
    const std::string input_run = "input_validators/derivative/run", output_run = "output_validators/derivative/run";
    const auto runs = [&](const std::string& program, const std::string& ending, const std::string& expected) {
        return std::vector<std::string>{program + NOT_STATIC,
                                        "data/sample/001.in: " + program + " " + ending + ", not " + expected,
                                        secret[0] + ".in: " + program + " " + ending,
                                        secret[1] + ".in: " + program + " " + ending, program + more};
    };
    std::string nested;  // 2,000 nested keys of 1,000 characters: 4 MB, each path repeating its parents
    for (int depth = 0; depth < 2000; ++depth) nested += std::string(size_t(depth), ' ') + std::string(1000, 'k') + ":\n";
    const std::string changed = " on the answer with its first integer changed ends with 42";
    const broken_package cases[] = {
        {"a run file of mode 0744", with_file(legacy, output_run, organiser::find_file(legacy, output_run)->bytes, 0744),
         {output_run + ": mode 0744, not executable"}},
        {"validation given twice", with_file(legacy, "problem.yaml", legacy_yaml + "validation: default\n"),
         {"problem.yaml: line " + line_after(legacy_yaml) + ": the key validation a second time"}},
        {"a NUL", with_file(legacy, "problem.yaml", legacy_yaml + std::string("source: a\0b\n", 12)),
         {"problem.yaml: byte " + std::to_string(legacy_yaml.size() + 9) + ": control characters are not allowed"}},
        {"keys that expand quadratically", with_file(legacy, "problem.yaml", nested),
         {"problem.yaml: its keys and aliases expand to more than"}},
        {"a time limit in a flow mapping",
         with_file(v2025, "problem.yaml", replaced(v2025_yaml, "limits:\n  code: 129\n", "limits: {code: 129, time_limit: -5}\n")),
         {"problem.yaml: line " + limits_line + ": limits.time_limit '-5' is not a number of seconds"}},
        {"a time limit as a string",
         with_file(v2025, "problem.yaml", replaced(v2025_yaml, "  code: 129\n", "  code: 129\n  time_limit: '2'\n")),
         {"problem.yaml: line " + std::to_string(std::stoi(limits_line) + 2) + ": limits.time_limit '2' is not a number"}},
        {"no secret tests", without(legacy, "data/secret/"), {"data/secret/: no tests"}},
        {"no output validator", without(legacy, "output_validators/"), {"output_validators/: 0 output validators"}},
        {"an input validator that exits 0", with_file(legacy, input_run, EXITS_0, 0755), runs(input_run, "ends with 0", "42")},
        {"an input validator that exits 1", with_file(legacy, input_run, EXITS_1, 0755), runs(input_run, "ends with 1", "42")},
        {"an input validator that crashes", with_file(legacy, input_run, CRASHES, 0755),
         runs(input_run, "is ended by signal 11", "42")},
        {"an input validator that blocks, with a short time limit",
         with_file(with_file(legacy, ".timelimit", "0.25\n"), input_run, BLOCKS, 0755),
         {input_run + NOT_STATIC,
          "data/sample/001.in: " + input_run + " runs past its wall-clock limit of 1 s and is stopped (not run again)"}},
        {"an output validator that accepts everything", with_file(legacy, output_run, ACCEPTS_ALL, 0755),
         {output_run + NOT_STATIC, "data/sample/001: " + output_run + changed + ", not 43",
          secret[0] + ": " + output_run + changed, secret[1] + ": " + output_run + changed, output_run + more}},
        // What the judging tools read alike: verify passes it.
        {"a BOM, an anchor, an alias and a flow mapping",
         with_file(legacy, "problem.yaml",
                   "\xEF\xBB\xBF" + replaced(replaced(legacy_yaml, "limits:\n  code: 129\n", "limits: {code: 129}\n"),
                                             "name: \"Derivative\"", "name: &n \"Derivative\"\nsource: *n")),
         {}},
        {"the 2025-09 problem.yaml read as YAML 1.2 (010 is 10)",
         with_file(v2025, "problem.yaml", replaced(v2025_yaml, "  code: 129\n", "  code: 129\n  time_limit: 010\n")), {}},
    };
    int k = 0;
    for (const auto& c : cases) {
        const std::string path = dir + "/broken" + std::to_string(++k) + ".zip";
        ASSERT_EQ(organiser::write_zip(c.files, path), "");
        run_options o;
        o.arguments = {"verify", path};
        o.errors = stderr_kind::pipe;
        const run_result r = run_program(DERIVATIVE_JUDGE_PATH, o);
        expect_verify_lines(r, path, c);
        // Within memory linear in the package (a 4 MB problem.yaml took 1.98 GB).
        EXPECT_LT(r.peak_rss_kib, 400 * 1024) << c.fault;
    }
}

// A zip that a judge's unzip would unpack otherwise than verify reads it is refused
// before anything is run, with the entry and what is wrong with it.
TEST_F(PackageEndToEnd, VerifyRefusesZipsThatUnpackOtherwise) {
    SKIP_WITHOUT_ZIP();
    using namespace solver::testing;
    package_files files;
    organiser::task_tests tests;
    organiser::package_test t;
    ASSERT_EQ(organiser::make_package_test("12 3\n", "12 3\n", {}, t), "");
    tests.samples.push_back(t);
    tests.secret.push_back(t);
    organiser::task_description task;
    task.name = "derivative";
    task.title = "Derivative";
    task.statement = "\\problemname{D}\n";
    files = organiser::kattis_package(task, tests, {file_bytes(VALIDATOR_PATH), file_bytes(CHECKER_KATTIS_PATH)});
    files = with_file(files, "aa/evil", "x");
    files = with_file(files, "problem.yamk", "name: D\nvalidation: default\n");
    const std::string sound = dir + "/sound.zip";
    ASSERT_EQ(organiser::write_zip(files, sound), "");
    const std::string base = file_bytes(sound);
    using change = std::function<void(std::string&, const zip_entry_headers&)>;
    const struct {
        const char* entry;
        change edit;
        std::string fault;
    } cases[] = {
        {"data/secret/001.in", [](std::string& z, const zip_entry_headers& h) { set_zip_crc(z, h, zip_crc(z, h) ^ 1); },
         "data/secret/001.in: CRC error"},
        {"data/secret/001.in", [](std::string& z, const zip_entry_headers& h) { set_zip_size(z, h, 2); },
         "data/secret/001.in: holds more bytes than the 2 it declares"},
        {"data/secret/001.in", [](std::string& z, const zip_entry_headers& h) { set_zip_size(z, h, 200u << 20); },
         "data/secret/001.in: holds 5 bytes, not the 209715200 it declares"},
        {"problem.yamk", [](std::string& z, const zip_entry_headers& h) { set_zip_name(z, h, "problem.yaml"); },
         "two entries of one name"},
        {"problem.yamk", [](std::string& z, const zip_entry_headers& h) { set_zip_unix_mode(z, h, S_IFLNK | 0777); },
         "problem.yamk: a symbolic link"},
        {"data/secret/001.in",
         [](std::string& z, const zip_entry_headers& h) { set_zip_name(z, h, "data\\secret\\001.in"); },
         "data\\secret\\001.in: a backslash in the name"},
        {"aa/evil", [](std::string& z, const zip_entry_headers& h) { set_zip_name(z, h, "../evil"); },
         "../evil: a name that is not a plain relative path"},
        {"aa/evil", [](std::string& z, const zip_entry_headers& h) { set_zip_size(z, h, 0xFFFFFFFF); },
         "a malformed central directory"},
    };
    int k = 0;
    for (const auto& c : cases) {
        std::string bytes = base;
        change_zip_entry(bytes, c.entry, c.edit);
        const std::string path = file("crafted" + std::to_string(++k) + ".zip", bytes);
        const run_result r = verify(path);
        EXPECT_EQ(r.exit_status, 1) << c.fault;
        EXPECT_EQ(r.output, "") << c.fault;
        const std::string expected = "derivative-judge verify: " + path + ": " + c.fault;
        EXPECT_EQ(r.errors.substr(0, expected.size()), expected);
    }
    // A zip bomb: entries that declare more than a package can hold, refused by the sum
    // of their declared sizes before any is inflated.
    package_files bomb;
    for (int n = 0; n < 5; ++n) bomb.push_back({"data/secret/00" + std::to_string(n) + ".in", "0", 0644});
    const std::string bomb_path = dir + "/bomb.zip";
    ASSERT_EQ(organiser::write_zip(bomb, bomb_path), "");
    std::string bomb_bytes = file_bytes(bomb_path);
    for (const package_file& f : bomb)
        change_zip_entry(bomb_bytes, f.path, [](std::string& z, const zip_entry_headers& h) {
            set_zip_size(z, h, uint32_t(organiser::MAX_ENTRY_SIZE));
        });
    file("bomb.zip", bomb_bytes);
    const run_result r = verify(bomb_path);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.errors, "derivative-judge verify: " + bomb_path +
                            ": its entries declare more than a package can hold (1073741824 bytes) from "
                            "data/secret/004.in on; nothing is unpacked\n");
    EXPECT_LT(r.peak_rss_kib, 100 * 1024);

    // A directory package is held to the same cap, by its files' sizes before their
    // bytes are read: five sparse files of 250 MB.
    const std::string sparse = dir + "/sparse";
    fs::create_directories(sparse + "/data/secret");
    file("sparse/problem.yaml", "name: D\n");
    for (int n = 1; n <= 5; ++n) fs::resize_file(file("sparse/data/secret/00" + std::to_string(n) + ".in", ""), 250u << 20);
    const run_result big = verify(sparse);
    EXPECT_EQ(big.exit_status, 1);
    const std::string refused = "derivative-judge verify: " + sparse +
                                ": its files hold more than a package can (1073741824 bytes) from data/secret/00";
    EXPECT_EQ(big.errors.substr(0, refused.size()), refused);  // whichever file the walk reaches fifth
    EXPECT_LT(big.peak_rss_kib, 100 * 1024);
}

organiser::task_description cms_task() {
    organiser::task_description task;
    task.name = "derivative";
    task.title = "Derivative";
    return task;
}

// A CMS task broken in one place: each of verify's checks of the format named.
TEST_F(PackageEndToEnd, VerifyFindsEachFaultOfACmsTask) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_UNDER_EMULATION("verify runs the shipped checker");
    organiser::task_tests tests;
    for (const char* input : {"12 3\n", "6 1\n", "8 27\n", "-4 0\n"}) {
        organiser::package_test t;
        ASSERT_EQ(organiser::make_package_test(input, input, {}, t), "");
        (tests.samples.size() < 2 ? tests.samples : tests.secret).push_back(t);
    }
    const package_files sound =
        organiser::cms_package(cms_task(), tests, file_bytes(CHECKER_CMS_PATH));
    std::string task_yaml = organiser::find_file(sound, "task.yaml")->bytes;
    const auto task = [&](const std::string& from, const std::string& to) {
        std::string yaml = task_yaml;
        const size_t at = yaml.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return with_file(sound, "task.yaml", yaml.replace(at, from.size(), to));
    };
    const std::string checker = "check/checker";
    const broken_package cases[] = {
        {"public_testcases naming a test beyond the tests", task("public_testcases: \"0, 1\"", "public_testcases: \"0, 4\""),
         {"task.yaml: public_testcases names a test that is not among the n_input tests"}},
        {"an input with a leading zero", with_file(sound, "input/input2.txt", "012 3\n"),
         {"input/input2.txt: not valid: line 1, column 1: a leading zero in x", "output/output2.txt: holds "}},
        {"an infile", task("infile: \"\"", "infile: \"input.txt\""), {"task.yaml: line 7: infile is not"}},
        {"n_input 010, which PyYAML reads as 8", task("n_input: 4", "n_input: 010"),
         {"input/input4.txt: missing; task.yaml counts 8 tests", "input/input5.txt: missing; task.yaml counts 8 tests",
          "input/input6.txt: missing; task.yaml counts 8 tests", "input/input7.txt: missing; task.yaml counts 8 tests"}},
        {"a checker that accepts everything", with_file(sound, checker, SCORES_1, 0755),
         {checker + NOT_STATIC,
          "output/output0.txt: " + checker + " on the answer with its first integer changed writes '1.0\\n'",
          "output/output1.txt: " + checker + " on the answer with its first integer changed writes '1.0\\n'",
          "output/output2.txt: " + checker + " on the answer with its first integer changed writes '1.0\\n'",
          checker + ": 1 more runs like these"}},
        {"a checker that scores a right answer 0.0", with_file(sound, checker, SCORES_0, 0755),
         {checker + NOT_STATIC, "output/output0.txt: " + checker + " on the answer itself writes '0.0\\n'",
          "output/output1.txt: " + checker + " on the answer itself writes '0.0\\n'",
          "output/output2.txt: " + checker + " on the answer itself writes '0.0\\n'",
          checker + ": 1 more runs like these"}},
        {"a checker that blocks, with a short time limit",
         with_file(task("time_limit: 1", "time_limit: 0.1"), checker, BLOCKS, 0755),
         {checker + NOT_STATIC,
          "output/output0.txt: " + checker + " on the answer itself writes '' and runs past its wall-clock limit of 1 s"}},
        {"no checker", without(sound, checker), {checker + ": missing"}},
        // What CMS reads alike: verify passes it.
        {"no public tests", task("public_testcases: \"0, 1\"", "public_testcases: \"\""), {}},
        {"public tests null", task("public_testcases: \"0, 1\"", "public_testcases:"), {}},
    };
    int k = 0;
    for (const auto& c : cases) {
        const std::string path = dir + "/task-" + std::to_string(++k);
        ASSERT_EQ(organiser::write_package(c.files, path, package_form::directory), "");
        expect_verify_lines(verify(path), path, c);
    }
}

// Ctrl-C during verify (a validator running that blocks) leaves no scratch directory
// and no program running; a FIFO among the tests is refused without waiting on it.
TEST_F(PackageEndToEnd, InterruptedAndBlockedLeaveNothing) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_UNDER_EMULATION("verify runs the shipped programs");
    const std::string out = dir + "/derivative", tmp = dir + "/tmp";
    ASSERT_EQ(small_package({"--format", "kattis", "--out", out}).exit_status, 0);
    std::ofstream(out + "/input_validators/derivative/run", std::ios::trunc) << "#!/bin/sh\nexec sleep 30\n";
    fs::create_directory(tmp);
    run_options o;
    o.arguments = {"verify", out};
    o.errors = stderr_kind::pipe;
    o.environment = {"TMPDIR=" + tmp, "PATH=/usr/bin:/bin"};
    o.interrupt_after_ms = 1500;
    const run_result r = run_program(DERIVATIVE_JUDGE_PATH, o);
    EXPECT_EQ(r.signal, SIGINT) << r.output << r.errors;
    EXPECT_TRUE(fs::is_empty(tmp));

    // A scratch directory that takes no more (a file-size limit here, a full disk
    // elsewhere): the machine's fault, said apart, never the package's.
    o.interrupt_after_ms = -1;
    o.file_size_limit = 64 * 1024;  // below the validator's size
    const run_result full = run_program(DERIVATIVE_JUDGE_PATH, o);
    EXPECT_EQ(full.exit_status, 1);
    // The faults found before, and only those: the script that blocks is no ELF file.
    EXPECT_EQ(full.output, "input_validators/derivative/run" + NOT_STATIC + "; a judge's sandbox cannot run it\n");
    EXPECT_NE(full.errors.find(": not verified: this machine failed, not the package: " + tmp), std::string::npos)
        << full.errors;
    EXPECT_NE(full.errors.find("File too large"), std::string::npos) << full.errors;
    EXPECT_TRUE(fs::is_empty(tmp));

    const std::string tests = dir + "/tests";
    fs::create_directory(tests);
    file("tests/1.in", "12 3\n");
    ASSERT_EQ(mkfifo((tests + "/2.in").c_str(), 0644), 0);
    for (const char* option : {"--tests", "--samples"}) {
        std::vector<std::string> args{"--format", "cms", option, tests, "--out", dir + "/task"};
        if (std::string(option) == "--samples") args.insert(args.end(), {"--seed", "1", "--count", "1"});
        const run_result refused = package(args);
        EXPECT_EQ(refused.exit_status, 1) << option;
        EXPECT_NE(refused.errors.find(tests + "/2.in: not a regular file"), std::string::npos) << refused.errors;
    }
    EXPECT_FALSE(fs::exists(dir + "/task"));
}

// The packages assembled in-process from this build's own programs, whatever their
// linking, and verified: in every build, so that verify runs under the sanitizers
// too, where the only faults are the programs linked dynamically.
TEST_F(PackageEndToEnd, VerifyOfPackagesOfThisBuildsPrograms) {
    SKIP_UNDER_EMULATION("verify runs the shipped programs");
    organiser::task_tests tests;
    for (const char* input : {"12 3\n", "6 1\n", "8 27\n", "-4 0\n"}) {
        organiser::package_test t;
        ASSERT_EQ(organiser::make_package_test(input, input, {}, t), "");
        (tests.samples.empty() ? tests.samples : tests.secret).push_back(t);
    }
    organiser::task_description task;
    task.name = "derivative";
    task.title = "Derivative";
    const package_files cms = organiser::cms_package(task, tests, file_bytes(CHECKER_CMS_PATH));
    task.statement = "\\problemname{D}\n";
    const package_files kattis =
        organiser::kattis_package(task, tests, {file_bytes(VALIDATOR_PATH), file_bytes(CHECKER_KATTIS_PATH)});
    const struct {
        std::string path;
        const package_files& files;
        std::vector<std::string> dynamic;  // the programs that a dynamic build ships
    } packages[] = {
        {dir + "/kattis", kattis, {"input_validators/derivative/run", "output_validators/derivative/run"}},
        {dir + "/cms", cms, {"check/checker"}},
    };
    for (const auto& p : packages) {
        ASSERT_EQ(organiser::write_package(p.files, p.path, package_form::directory), "");
        const run_result r = verify(p.path);
        std::vector<std::string> expected;
        if (!JUDGE_PROGRAMS_STATIC)
            for (const std::string& program : p.dynamic) expected.push_back(program + ": not a statically linked program");
        std::vector<std::string> found;
        for (const std::string& line : lines_of(r.output))
            if (!line.starts_with(p.path)) found.push_back(line.substr(0, line.find(": needs the")));
        EXPECT_EQ(found, expected) << r.output;
        EXPECT_EQ(r.exit_status, expected.empty() ? 0 : 1);
    }
}

TEST_F(PackageEndToEnd, CmsTaskFromADirectoryOfTests) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    const std::string tests = dir + "/tests", samples = dir + "/samples", task = dir + "/cms-task";
    ASSERT_EQ(judge({"generate", "--seed", "2", "--count", "13", "--max-candidates", "5000000", "--out", tests}).exit_status,
              0);
    fs::create_directory(samples);
    file("samples/a.in", "12 3\n");
    file("samples/b.in", "6 1\n");
    const std::string pdf = file("statement.pdf", "%PDF-1.4\n%\xE2\xE3\n");
    const run_result made = package({"--format", "cms", "--tests", tests, "--samples", samples, "--name", "deriv_1",
                                     "--title", "D\xC3\xA9riv\xC3\xA9" "e \"x\" \\ y", "--time-limit", "2.50",
                                     "--statement", pdf, "--out", task});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    // The directory's tests in the order of their names, but those that repeat a
    // sample (the generator's first test is 12 3).
    std::vector<std::string> secret;
    for (const auto& e : fs::directory_iterator(tests)) secret.push_back(e.path().string());
    std::sort(secret.begin(), secret.end());
    std::erase_if(secret, [](const std::string& path) { return file_bytes(path) == "12 3\n" || file_bytes(path) == "6 1\n"; });
    const size_t n = secret.size() + 2;
    EXPECT_EQ(made.output, task + ": a CMS task with 2 samples and " + std::to_string(secret.size()) + " tests\n");

    const auto files = tree(task);
    std::set<std::string> names, expected{"task.yaml", "check/checker", "statement/statement.pdf"};
    for (size_t k = 0; k < n; ++k) {
        expected.insert("input/input" + std::to_string(k) + ".txt");
        expected.insert("output/output" + std::to_string(k) + ".txt");
    }
    for (const auto& [name, bytes] : files) names.insert(name);
    EXPECT_EQ(names, expected);
    // The samples public, in a group of their own worth 0 points.
    EXPECT_EQ(files.at("task.yaml"),
              "# The derivative task, made by derivative-judge package.\nname: \"deriv_1\"\n"
              "title: \"D\xC3\xA9riv\xC3\xA9" "e \\\"x\\\" \\\\ y\"\ntime_limit: 2.5\nmemory_limit: 256\nn_input: " +
                  std::to_string(n) +
                  "\ninfile: \"\"\noutfile: \"\"\npublic_testcases: \"0, 1\"\nscore_type: GroupMin\n"
                  "score_type_parameters: [[0, \"^(000|001)$\"], [100, \"^(?!(000|001)$)\"]]\n"
                  "token_mode: disabled\nscore_mode: max\nprimary_language: \"en\"\n");
    EXPECT_EQ(fs::status(task + "/check/checker").permissions(), fs::perms(0755));
    EXPECT_EQ(files.at("input/input1.txt"), "6 1\n");
    EXPECT_EQ(files.at("statement/statement.pdf"), file_bytes(pdf));
    for (size_t k = 0; k < n; ++k) {
        const std::string input = files.at("input/input" + std::to_string(k) + ".txt");
        const std::string output = files.at("output/output" + std::to_string(k) + ".txt");
        if (k >= 2) {
            EXPECT_EQ(input, file_bytes(secret[k - 2])) << k;
        }
        EXPECT_EQ(output, lf_answer(input)) << k;
    }

    if (SOLVER_TEST_EMULATED) return;  // verify runs the checker, which qemu-user cannot start from verify
    const std::string out5 = task + "/output/output5.txt";
    const run_result checked = host(task + "/check/checker", {task + "/input/input5.txt", out5, out5});
    EXPECT_EQ(checked.output, "1.0\n");
    const run_result verified = verify(task);
    EXPECT_EQ(verified.exit_status, 0) << verified.output;
    EXPECT_EQ(verified.output, task + ": verified, a CMS task (italy_yaml) with " + std::to_string(n) +
                                   " tests: every answer remade, every "
                                      "input valid, the checker accepts every answer and refuses it changed\n");
    std::ofstream(out5, std::ios::app) << "7\n";  // a second line changes no verdict, but the bytes
    const run_result broken = verify(task);
    EXPECT_EQ(broken.exit_status, 1);
    EXPECT_EQ(lines_of(broken.output).size(), 1u) << broken.output;
    EXPECT_EQ(broken.output.rfind("output/output5.txt: holds ", 0), 0u) << broken.output;
}

// verify names a Kattis package by its path, as problemtools does; a statement that
// is not text (NUL and 0xFF bytes went into problem.en.tex) is refused by package.
TEST_F(PackageEndToEnd, AShortNameAndAStatementThatTheJudgesRefuse) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_UNDER_EMULATION("verify runs the shipped programs");
    const std::string out = dir + "/derivative";
    ASSERT_EQ(small_package({"--format", "kattis", "--out", out}).exit_status, 0);
    const std::string renamed = dir + "/My-Task";
    fs::rename(out, renamed);
    const run_result r = verify(renamed);
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.output, renamed + ": 'My-Task', the problem's short name: problemtools takes a short name only of "
                                  "the letters a-z and the digits 0-9\n");
    const std::string binary = file("statement.txt", std::string("text\0\xFF", 6));
    const run_result refused = package({"--format", "kattis", "--seed", "1", "--statement", binary, "--out", out});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_EQ(refused.errors, "derivative-judge package: " + binary +
                                  ": a control character (byte 0) at offset 4; a statement is text\n");
    EXPECT_FALSE(fs::exists(out));
}

// A Kattis package as a directory, which a build without libzip makes as well: an
// organiser's plain-text statement as problem.txt beside its LaTeX form, the
// licence and its author, and the sample kept among the secret tests when asked.
TEST_F(PackageEndToEnd, KattisDirectory) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    const std::string out = dir + "/derivative";
    const std::string statement = file("statement.txt", "A & B\r\n\n50%");
    const run_result made = small_package({"--format", "kattis", "--title", "100% {x}", "--statement", statement,
                                           "--license", "cc by-sa", "--author", "A & B", "--sample-in-secret",
                                           "--out", out});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    EXPECT_EQ(made.output, out + ": a Kattis problem package (directory) with 1 sample and 13 tests\n");
    // (A build without Cairo and Pango, such as a cross build, says that it makes no PDF.)
    if (organiser::statement_pdf_supported()) {
        EXPECT_EQ(made.errors, "");
    }
    EXPECT_EQ(fs::status(out + "/output_validators/derivative/run").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(out + "/output_validators/derivative/build").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(out + "/problem.yaml").permissions(), fs::perms(0644));
    EXPECT_EQ(file_bytes(out + "/problem_statement/problem.en.tex"), "\\problemname{100\\% \\{x\\}}\n\nA \\& B\n\n50\\%\n");
    EXPECT_EQ(file_bytes(out + "/problem_statement/problem.txt"), "A & B\r\n\n50%");
    EXPECT_FALSE(fs::exists(out + "/problem_statement/problem.html"));
    const std::string yaml = file_bytes(out + "/problem.yaml");
    EXPECT_NE(yaml.find("\nlicense: cc by-sa\nauthor: \"A & B\"\nvalidation: custom\n"), std::string::npos) << yaml;
    EXPECT_FALSE(fs::exists(out + "/.timelimit"));
    EXPECT_EQ(file_bytes(out + "/data/secret/001-sample.in"), "12 3\n");
    if (SOLVER_TEST_EMULATED) return;
    EXPECT_EQ(verify(out).exit_status, 0);
}

// The statement that judging systems show, made from one source: the PDF as poppler
// reads it (its text with the sample, its pages drawn, every font embedded) and the
// HTML page, for the task's own text and for an organiser's plain text.
TEST_F(PackageEndToEnd, StatementAsPdfAndHtml) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    if (!organiser::statement_pdf_supported() || std::string(POPPLER_BIN_DIR).empty())
        GTEST_SKIP() << "this build makes no PDF (no Cairo and Pango), or poppler-utils is not installed";
    const std::string poppler = POPPLER_BIN_DIR;
    struct statement_case {
        const char* format;
        std::string statement;                 // a file's bytes, or empty for the task's text
        std::vector<std::string> pdf_text;     // what pdftotext must show, in this order
        const char* html;                      // what the HTML page must hold
    };
    const statement_case cases[] = {
        {"cms", "", {"D\xC3\xA9riv\xC3\xA9" "e", "The derivative D(y)", "Limits", "n \xE2\x89\xA4 5", "Sample input",
                     "Sample output", "12 3", "80"}, nullptr},
        {"kattis", "", {"D\xC3\xA9riv\xC3\xA9" "e", "Input", "Output", "12 3", "80"},
         "<tr><td><pre>12 3\n</pre></td><td><pre> 80\n</pre></td></tr>"},
        {"kattis", "A & B <x>\r\n\nsecond paragraph", {"A & B <x>", "second paragraph", "12 3", "80"}, nullptr},
    };
    int k = 0;
    for (const statement_case& c : cases) {
        const std::string out = dir + "/p" + std::to_string(k++);
        std::vector<std::string> args = {"--format", c.format, "--title", "D\xC3\xA9riv\xC3\xA9" "e", "--n-max", "5",
                                         "--out", out};
        if (!c.statement.empty()) args.insert(args.end(), {"--statement", file("s.txt", c.statement)});
        const run_result made = small_package(args);
        ASSERT_EQ(made.exit_status, 0) << made.errors;
        const bool cms = std::string(c.format) == "cms";
        const std::string pdf = out + (cms ? "/statement/statement.pdf" : "/problem_statement/problem.pdf");
        ASSERT_EQ(file_bytes(pdf).rfind("%PDF-", 0), 0u);

        const run_result text = host(poppler + "/pdftotext", {pdf, "-"});
        EXPECT_EQ(text.exit_status, 0) << text.errors;
        size_t at = 0;
        for (const std::string& expected : c.pdf_text) {
            const size_t found = text.output.find(expected, at);
            EXPECT_NE(found, std::string::npos) << expected << " in\n" << text.output;
            if (found != std::string::npos) at = found + expected.size();
        }
        const run_result drawn = host(poppler + "/pdftoppm", {"-r", "20", "-f", "1", "-l", "1", "-png", pdf, out + "/page"});
        EXPECT_EQ(drawn.exit_status, 0) << drawn.errors;
        EXPECT_TRUE(fs::exists(out + "/page-1.png") || fs::exists(out + "/page-01.png"));
        // pdffonts: a table under two heading lines; "emb" is the third column from the right.
        const std::vector<std::string> fonts = lines_of(host(poppler + "/pdffonts", {pdf}).output);
        ASSERT_GT(fonts.size(), 2u);
        for (size_t line = 2; line < fonts.size(); ++line) {
            std::istringstream words(fonts[line]);
            std::vector<std::string> w{std::istream_iterator<std::string>(words), {}};
            ASSERT_GE(w.size(), 6u) << fonts[line];
            EXPECT_EQ(w[w.size() - 5], "yes") << "not embedded: " << fonts[line];
        }
        if (c.html) {
            const std::string html = file_bytes(out + "/problem_statement/problem.html");
            EXPECT_EQ(html.rfind("<!DOCTYPE html>\n", 0), 0u);
            EXPECT_NE(html.find(c.html), std::string::npos) << html;
        }
        fs::remove(dir + "/s.txt");
    }
}

// --time-limit auto and --memory-limit, where each format's tools read them: the
// legacy Kattis package's .timelimit and problem.yaml's limits.memory, the 2025-09
// package's limits.time_limit and limits.memory, CMS's time_limit and memory_limit;
// the chosen limit said on standard error.
TEST_F(PackageEndToEnd, TimeAndMemoryLimitsInEveryFormat) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_UNDER_EMULATION("--time-limit auto runs the solver program");
    struct limit_case {
        const char* format;
        const char* out;
        const char* file;                       // where the limits are
        std::vector<std::string> time, memory;  // the lines that hold them: text before and after the value
    };
    const limit_case cases[] = {
        {"kattis", "legacy", "problem.yaml", {}, {"limits:\n  memory: 512\n"}},
        {"kattis-2025-09", "v2025", "problem.yaml", {"limits:\n  time_limit: ", "\n  memory: 512\n"}, {}},
        {"cms", "cms", "task.yaml", {"\ntime_limit: ", "\nmemory_limit: 512\n"}, {}},
    };
    for (const limit_case& c : cases) {
        const std::string out = dir + "/" + c.out;
        const run_result made =
            small_package({"--format", c.format, "--time-limit", "auto", "--memory-limit", "512", "--out", out});
        ASSERT_EQ(made.exit_status, 0) << made.errors;
        // "... --time-limit auto: N s, from the slowest test of a plain literal search, NAME (...)"
        const std::string said = "derivative-judge package: --time-limit auto: ";
        const size_t at = made.errors.find(said);
        ASSERT_NE(at, std::string::npos) << made.errors;
        const std::string seconds = made.errors.substr(at + said.size(), made.errors.find(' ', at + said.size()) - at - said.size());
        EXPECT_GE(std::stoll(seconds), 1) << made.errors;
        EXPECT_NE(made.errors.find("from the slowest test of a plain literal search, ", at), std::string::npos);
        const std::string yaml = file_bytes(out + "/" + c.file);
        if (std::string(c.format) == "kattis") {
            EXPECT_EQ(file_bytes(out + "/.timelimit"), seconds + "\n");
            EXPECT_NE(yaml.find(c.memory[0]), std::string::npos) << yaml;
        } else {
            EXPECT_NE(yaml.find(c.time[0] + seconds + c.time[1]), std::string::npos) << yaml;
        }
        if (SOLVER_TEST_EMULATED) continue;
        const run_result verified = verify(out);
        EXPECT_EQ(verified.exit_status, 0) << verified.output;
    }
    for (const char* bad : {"0", "-1", "1.5", "x", "1048577"}) {
        const run_result r = package({"--format", "cms", "--seed", "1", "--memory-limit", bad, "--out", dir + "/bad"});
        EXPECT_EQ(r.exit_status, 2) << bad;
        EXPECT_NE(r.errors.find("--memory-limit takes a whole number of MiB"), std::string::npos) << r.errors;
    }
    EXPECT_EQ(package({"--format", "cms", "--seed", "1", "--time-limit", "automatic", "--out", dir + "/bad"}).exit_status, 2);
}

// list: every entry of a zip and of a directory with its mode and size, without unzip.
TEST_F(PackageEndToEnd, ListShowsEntriesWithModes) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_WITHOUT_ZIP();
    const std::string zip = dir + "/listed.zip", task = dir + "/task";
    ASSERT_EQ(small_package({"--format", "kattis", "--out", zip}).exit_status, 0);
    ASSERT_EQ(small_package({"--format", "cms", "--out", task}).exit_status, 0);
    for (const std::string& path : {zip, task}) {
        package_files files;
        package_form form;
        ASSERT_EQ(organiser::read_package(path, files, form), "");
        const run_result r = judge({"list", path});
        EXPECT_EQ(r.exit_status, 0) << r.errors;
        const std::vector<std::string> lines = lines_of(r.output);
        for (const package_file& f : files) {
            const std::string mode = f.mode == 0755 ? "0755  -rwxr-xr-x" : "0644  -rw-r--r--";
            const auto line = std::find_if(lines.begin(), lines.end(), [&](const std::string& l) {
                return l.ends_with("  " + f.path);
            });
            ASSERT_NE(line, lines.end()) << f.path;
            EXPECT_EQ(line->rfind(mode, 0), 0u) << *line;
            EXPECT_NE(line->find(" " + std::to_string(f.bytes.size()) + "  "), std::string::npos) << *line;
        }
        EXPECT_EQ(lines.back().rfind(std::to_string(files.size()) + " files, ", 0), 0u) << lines.back();
    }
    EXPECT_NE(judge({"list", zip}).output.find("directory                     data/secret/\n"), std::string::npos);
    EXPECT_EQ(judge({"list", dir + "/none"}).exit_status, 1);
    EXPECT_EQ(judge({"list"}).exit_status, 2);
}

// The 2025-09 version from a directory of tests: the organiser's names kept, the strict
// rule and the bounds as each group's arguments, the credits; no wrong-answer
// submission when no test tells the task solved in doubles apart; a name that the
// judging tools refuse is refused with the reason.
TEST_F(PackageEndToEnd, Kattis2025FromADirectoryWithTheStrictRule) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    const std::string tests = dir + "/tests", out = dir + "/derivative";
    fs::create_directory(tests);
    file("tests/038-heavy.in", "6 1\n");
    file("tests/huge.in", "10000000000000000000000000000000000000000 0\n");
    const run_result made =
        package({"--format", "kattis-2025-09", "--tests", tests, "--strict-output", "--n-max", "5", "--license",
                 "cc by", "--author", "A. Author", "--source", "A Contest", "--time-limit", "2", "--out", out});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    EXPECT_EQ(made.output, out + ": a Kattis problem package (directory, version 2025-09) with 1 sample and 2 tests\n");
    EXPECT_NE(made.errors.find("no test tells the task solved in doubles apart"), std::string::npos) << made.errors;
    const auto files = tree(out);
    std::set<std::string> names;
    for (const auto& [name, bytes] : files) names.insert(name);
    if (organiser::statement_pdf_supported()) names.erase("statement/problem.pdf");
    EXPECT_EQ(names, (std::set<std::string>{"problem.yaml", "statement/problem.en.tex", "statement/problem.html",
                                            "data/test_group.yaml", "data/secret/test_group.yaml",
                                            "data/sample/001.in", "data/sample/001.ans", "data/secret/038-heavy.in",
                                            "data/secret/038-heavy.ans", "data/secret/huge.in", "data/secret/huge.ans",
                                            "input_validators/derivative/build", "input_validators/derivative/run",
                                            "output_validator/build", "output_validator/run",
                                            "submissions/accepted/solver.cpp"}));
    // The code limit, when there is one, under the same limits: as the time limit.
    const std::string code = code_limit_lines(files.at("submissions/accepted/solver.cpp"));
    EXPECT_EQ(files.at("problem.yaml"),
              "# The derivative task, made by derivative-judge package.\nproblem_format_version: 2025-09\n"
              "type: pass-fail\nname: \"Derivative\"\nuuid: ce4fdb61-a78f-54a0-99b3-be68404cb3ad\n"
              "credits:\n  authors: \"A. Author\"\nsource: \"A Contest\"\nlicense: cc by\nlimits:\n  time_limit: 2\n" +
                  (code.empty() ? "" : code.substr(std::string("limits:\n").size())));
    EXPECT_EQ(files.at("data/test_group.yaml"), "output_validator_args: [\"strict\"]\n");
    EXPECT_EQ(files.at("data/secret/test_group.yaml"), "input_validator_args: [\"--n-max\", \"5\"]\n");
    EXPECT_EQ(files.at("data/secret/huge.ans"), " 1.00000000000000003E+0040\n");
    if (!SOLVER_TEST_EMULATED) {
        const run_result verified = verify(out);
        EXPECT_EQ(verified.exit_status, 0) << verified.output;
        // The strict rule: the answer's own text is accepted, its first integer alone is not.
        fs::create_directory(dir + "/feedback");
        const std::string validator = out + "/output_validator/run", huge = out + "/data/secret/huge";
        EXPECT_EQ(host(validator, {huge + ".in", huge + ".ans", dir + "/feedback/", "strict"}, huge + ".ans").exit_status, 42);
        EXPECT_EQ(host(validator, {huge + ".in", huge + ".ans", dir + "/feedback/", "strict"}, file("one", "1\n")).exit_status, 43);
    }
    file("tests/a b.in", "6 1\n");
    const run_result refused = package({"--format", "kattis", "--tests", tests, "--out", dir + "/refused"});
    EXPECT_EQ(refused.exit_status, 1);
    EXPECT_NE(refused.errors.find("a b.in: a test's name is letters, digits"), std::string::npos) << refused.errors;
    EXPECT_FALSE(fs::exists(dir + "/refused"));
}

TEST_F(PackageEndToEnd, AnInvalidTestStopsItAndNothingIsLeft) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    const std::string tests = dir + "/tests";
    fs::create_directory(tests);
    file("tests/1.in", "12 3\n");
    // The valid 1.in comes first by name, so one good test does not save the package: a single
    // refused input means that nothing is written.
    file("tests/2.in", "12  3\n");
    // The Kattis package as a zip where this build writes zips.
    const std::string zip = organiser::zip_supported() ? ".zip" : "";
    const std::pair<std::string, std::string> outs[] = {{"cms", "cms-task"}, {"kattis", "derivative" + zip}};
    for (const auto& [format, out] : outs) {
        const run_result r = package({"--format", format, "--tests", tests, "--out", dir + "/" + out});
        EXPECT_EQ(r.exit_status, 1);
        EXPECT_EQ(r.errors, "derivative-judge package: " + tests + "/2.in: line 1, column 4: two blanks between x and "
                            "n; nothing written\n");
    }
    // An existing PATH, a file or a directory, is never replaced.
    file("taken" + zip, "mine");
    // With the faulty test gone, the existing path is the only reason left to refuse. For cms that
    // path is the folder of tests itself.
    fs::remove(tests + "/2.in");
    for (const auto& [format, out] : {std::pair<std::string, std::string>{"kattis", "taken" + zip}, {"cms", "tests"}}) {
        const run_result r = package({"--format", format, "--tests", tests, "--out", dir + "/" + out});
        EXPECT_EQ(r.exit_status, 1) << out;
        EXPECT_NE(r.errors.find(dir + "/" + out + " exists"), std::string::npos) << r.errors;
    }
    EXPECT_EQ(file_bytes(dir + "/taken" + zip), "mine");
    // The complete contents of dir are compared, so a half-written package or a temporary file
    // left there by one of the four runs would show.
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"taken" + zip, "tests"}));
    EXPECT_EQ(tree(tests).size(), 1u);
}

TEST_F(PackageEndToEnd, ABadCommandLine) {
    const std::string out = dir + "/out";
    const std::vector<std::vector<std::string>> bad = {
        {"--format", "zip", "--seed", "1", "--out", out},
        {"--seed", "1", "--out", dir + "/Derivative"},
        {"--seed", "1", "--out", dir + "/derivative-1.zip"},
        {"--seed", "1", "--license", "cc by", "--out", out},
        {"--seed", "1", "--license", "gpl", "--author", "A", "--out", out},
        {"--seed", "1", "--author", "two\nlines", "--out", out},
        {"--format", "cms", "--seed", "1", "--strict-output", "--out", out},
        {"--format", "cms", "--seed", "1", "--license", "cc0", "--out", out},
        {"--format", "cms", "--seed", "1"},
        {"--format", "cms", "--out", out},
        {"--format", "cms", "--seed", "1", "--tests", dir, "--out", out},
        {"--format", "cms", "--tests", dir, "--count", "3", "--out", out},
        {"--format", "cms", "--seed", "1", "--crlf", "--out", out},
        {"--format", "cms", "--seed", "1", "--name", "../up", "--out", out},
        {"--format", "cms", "--seed", "1", "--name", "a/b", "--out", out},
        {"--format", "cms", "--seed", "1", "--name", "", "--out", out},
        {"--format", "kattis", "--seed", "1", "--name", "derivative", "--out", out},
        {"--format", "cms", "--seed", "1", "--title", "two\nlines", "--out", out},
        {"--format", "cms", "--seed", "1", "--time-limit", "0", "--out", out},
        {"--format", "cms", "--seed", "1", "--time-limit", "-1", "--out", out},
        {"--format", "cms", "--seed", "1", "--time-limit", "1e3", "--out", out},
        {"--format", "cms", "--seed", "1", "--out", out + ".zip"},
        {"--format", "cms", "--seed", "1", "--x-min", "5", "--x-max", "2", "--out", out},
        {"--format", "cms", "--seed", "1", "--out", out, "--frob"},
    };
    // A statement named a PDF that is none: status 1, and nothing written.
    const run_result text = package({"--format", "cms", "--seed", "1", "--statement", file("s.pdf", "text"), "--out", out});
    EXPECT_EQ(text.exit_status, 1);
    EXPECT_NE(text.errors.find("s.pdf: not a PDF"), std::string::npos) << text.errors;
    fs::remove(dir + "/s.pdf");
    for (const auto& args : bad) {
        const run_result r = package(args);
        EXPECT_EQ(r.exit_status, 2) << args[1] << " " << args.back();
        EXPECT_EQ(r.errors.rfind("derivative-judge package: ", 0), 0u) << r.errors;
    }
    EXPECT_TRUE(fs::is_empty(dir));
    const run_result help = package({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.output.find("--format kattis|kattis-2025-09|cms"), std::string::npos);
    EXPECT_EQ(help.output.find("--crlf"), std::string::npos);  // which package refuses
    for (const char* verb : {"verify", "path"}) {
        EXPECT_EQ(judge({verb}).exit_status, 2) << verb;
        EXPECT_EQ(judge({verb, "--help"}).exit_status, 0) << verb;
    }
    EXPECT_EQ(judge({"path", "frob"}).exit_status, 2);
    const run_result nothing = verify(dir + "/nothing");
    EXPECT_EQ(nothing.exit_status, 1);
    EXPECT_NE(nothing.errors.find(dir + "/nothing"), std::string::npos);
}

// `path` names each program where the build put it; a build whose programs are
// linked dynamically ships none and says so.
TEST_F(PackageEndToEnd, PathOfEachProgram) {
    const std::map<std::string, std::string> programs = {
        {"solver", SOLVER_PATH},           {"checker", CHECKER_PATH},         {"checker-kattis", CHECKER_KATTIS_PATH},
        {"checker-testlib", CHECKER_TESTLIB_PATH}, {"checker-cms", CHECKER_CMS_PATH}, {"validator", VALIDATOR_PATH},
    };
    for (const auto& [name, path] : programs) {
        const run_result r = judge({"path", name});
        if (JUDGE_PROGRAMS_STATIC) {
            EXPECT_EQ(r.exit_status, 0) << name << ": " << r.errors;
            // The last character printed is the LF and is cut off. weakly_canonical resolves
            // symbolic links and .. in the path that the build gave, so a different spelling of
            // the same place does not fail the comparison.
            EXPECT_EQ(fs::path(r.output.substr(0, r.output.size() - 1)), fs::weakly_canonical(path)) << name;
        } else {
            EXPECT_EQ(r.exit_status, 1) << name;
            EXPECT_NE(r.errors.find("is not statically linked"), std::string::npos) << r.errors;
        }
    }
    if (JUDGE_PROGRAMS_STATIC) return;
    const run_result r = package({"--format", "cms", "--seed", "1", "--out", dir + "/task"});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_NE(r.errors.find("checker-cms is not statically linked"), std::string::npos) << r.errors;
    EXPECT_TRUE(fs::is_empty(dir));
}

// The submissions compiled as DOMjudge compiles them (the accepted one is a single
// file, a directory submission is every file of it): the accepted one must reproduce
// every answer, and the set must fail the double one.
TEST_F(PackageEndToEnd, TheJudgesCompilerOnTheShippedSources) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_UNDER_EMULATION("the build machine's compiler checks the same sources in the native builds");
    const std::string out = dir + "/derivative";
    ASSERT_EQ(small_package({"--format", "kattis", "--out", out}).exit_status, 0);
    const std::string compile = "g++ -x c++ -Wall -O2 -static -pipe -o solver ";
    for (const auto& [submission, files] : {std::pair<std::string, std::string>{"accepted", "solver.cpp"},
                                            {"wrong_answer/double", "*.cpp"}}) {
        const run_result r =
            host("/bin/sh", {"-c", "cd '" + out + "/submissions/" + submission + "' && " + compile + files});
        ASSERT_EQ(r.exit_status, 0) << submission << ":\n" << r.errors;
    }
    const std::string accepted = out + "/submissions/accepted/solver";
    const std::string wrong = out + "/submissions/wrong_answer/double/solver";
    fs::create_directory(dir + "/feedback");
    int failed = 0;
    for (const auto& [name, bytes] : tree(out)) {
        if (!name.starts_with("data/") || !name.ends_with(".in")) continue;
        const std::string input = out + "/" + name, answer = input.substr(0, input.size() - 3) + ".ans";
        std::string reproduced = host(accepted, {}, input).output;
        ASSERT_GE(reproduced.size(), 2u) << name;
        EXPECT_EQ(reproduced.erase(reproduced.size() - 2, 1), file_bytes(answer)) << name;
        const std::string wrong_output = file("wrong.out", host(wrong, {}, input).output);
        const run_result judged =
            host(out + "/output_validators/derivative/run", {input, answer, dir + "/feedback/"}, wrong_output);
        failed += judged.exit_status == 43;
    }
    EXPECT_GT(failed, 0) << "the double solution passes every test";
}

// derivative-judge check: a generated set and hand-made broken tests reported line by
// line with their causes, the summary of the bounds, the exit status, and the JSON
// read back into the same report.

// Hand-made tests, each broken in its own way, and the cause that its line must give.
struct broken_test {
    const char* name;
    const char* bytes;
    const char* cause;
};
const broken_test BROKEN[] = {  // in the order of their names, as a directory lists them
    {"below-one.in", "0.5 1\n",
     "invalid: the solver ends with Runtime error 200 at 0002:003A. (x below 1: no divisor candidate, division by "
     "zero)"},
    {"empty.in", "", "invalid: line 1, column 1: the test is empty"},
    {"junk.in", "\x01\xFF junk\n", "invalid: line 1, column 1: x begins with the byte 01h"},
    {"negative.in", "-4 1\n",
     "invalid: the solver ends with Runtime error 207 at 0002:0022. (x negative: no square root, invalid "
     "floating-point operation)"},
    {"too-heavy.in", "1152920679436255616 1\n", "invalid: the test's searches pass more than --max-candidates 5000000"},
    {"two-blanks.in", "12  3\n", "invalid: line 1, column 4: two blanks between x and n"},
};

TEST_F(PackageEndToEnd, CheckAGeneratedSetAndBrokenTests) {
    const std::string set = generated_set();
    const run_result clean = judge({"check", "--max-candidates", "5000000", set});
    EXPECT_EQ(clean.exit_status, 0) << clean.output << clean.errors;
    EXPECT_NE(clean.output.find("\n13 tests, 13 valid, 0 invalid\n"), std::string::npos) << clean.output;

    // A hand-made directory of broken tests beside the set.
    fs::create_directory(dir + "/broken");
    for (const broken_test& b : BROKEN) file(std::string("broken/") + b.name, b.bytes);
    const run_result r = judge({"check", "--max-candidates", "5000000", "--n-max", "2147483647", set, dir + "/broken"});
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
        EXPECT_EQ(line.rfind(dir + "/broken/" + BROKEN[k].name, 0), 0u) << line;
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
    EXPECT_EQ(missing.errors, "derivative-judge check: " + dir + "/none: No such file or directory\n");
    EXPECT_NE(missing.output.find("\n13 tests, 13 valid, 0 invalid\n"), std::string::npos);
}

// --json: the same report, which reads back into itself and writes the same bytes.
TEST_F(PackageEndToEnd, CheckJsonRoundTrips) {
    const std::string set = generated_set();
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

TEST_F(PackageEndToEnd, CheckABadCommandLine) {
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

// problemtools' legacy margin: the slowest time times 5, up to whole seconds, at
// least 1. Each edge just below, at and above: 0.2 s * 5 = 1 s exactly.
TEST(TimeLimit, LegacyMargin) {
    const struct {
        double slowest;
        int64_t seconds;
    } cases[] = {{0, 1}, {0.0001, 1}, {0.2, 1}, {0.2000001, 2}, {0.4, 2}, {0.41, 3}, {1.0, 5}, {1.7, 9}, {12.0, 60}};
    for (const auto& c : cases) EXPECT_EQ(organiser::legacy_time_limit(c.slowest), c.seconds) << c.slowest;
}

}  // namespace
