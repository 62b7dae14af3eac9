// derivative-judge package, verify and path as processes: the packages as a judging
// system unpacks them (unzip, the modes it records), what they ship run as the system
// runs it, verify on them whole and with one fault each, the judge's own compiler on
// the shipped sources, and every refusal with nothing left behind.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <csignal>
#include <functional>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "crafted_zip.h"
#include "package/cms_package.h"
#include "emulator.h"
#include "package/kattis_package.h"
#include "package/package_io.h"
#include "package/package_tests.h"
#include "run_program.h"
#include "scratch_folder.h"
#include "package/zip_archive.h"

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
const std::string SMALL_SET_FLAGS = "--max-candidates 5000000";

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

std::string file_bytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

// Every regular file under a directory, by its path relative to it.
std::map<std::string, std::string> tree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) files[e.path().lexically_relative(root).generic_string()] = file_bytes(e.path());
    return files;
}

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

// The shipped sources: every .cpp (but the Windows siblings) and .h of the solver
// with the project's version header, and the double solution.
std::set<std::string> shipped_sources() {
    std::set<std::string> names{"submissions/accepted/solver/project_version.h"};
    // The program as a Linux judge compiles it: every source but the Windows siblings
    // of the platform's parts.
    for (const auto& e : fs::directory_iterator(SOLVER_SOURCE_DIR)) {
        const std::string ext = e.path().extension().string(), name = e.path().filename().string();
        if ((ext == ".cpp" && !name.ends_with("_windows.cpp")) || ext == ".h")
            names.insert("submissions/accepted/solver/" + name);
    }
    names.insert("submissions/wrong_answer/double/double_solution.cpp");
    names.insert("submissions/wrong_answer/double/double_solution.h");
    return names;
}

TEST_F(PackageEndToEnd, KattisZipAsTheJudgingSystemUnpacksAndRunsIt) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_WITHOUT_ZIP();
    const std::string zip = dir + "/derivative.zip";
    const run_result made = small_package({"--format", "kattis", "--time-limit", "2", "--out", zip});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    EXPECT_EQ(made.output, zip + ": a Kattis problem package (zip) with 1 sample and 13 tests\n");

    std::map<std::string, std::string> modes;
    const auto files = unzipped(zip, modes);
    std::set<std::string> expected = shipped_sources();
    for (const char* name : {"problem.yaml", ".timelimit", "problem_statement/problem.en.tex", "data/sample/001.in",
                             "data/sample/001.ans", "data/secret/testdata.yaml", "input_validators/derivative/run",
                             "output_validators/derivative/run"})
        expected.insert(name);
    for (int k = 1; k <= 13; ++k)
        for (const char* ext : {".in", ".ans"})
            expected.insert("data/secret/0" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ext);
    std::set<std::string> names;
    for (const auto& [name, bytes] : files) names.insert(name);
    EXPECT_EQ(names, expected);
    for (const auto& [name, mode] : modes)
        EXPECT_EQ(mode, name.ends_with("/run") ? "-rwxr-xr-x" : "-rw-r--r--") << name;

    EXPECT_EQ(files.at("problem.yaml"),
              "# The derivative task, made by derivative-judge package.\nname: \"Derivative\"\nvalidation: custom\n"
              "limits:\n  time_limit: 2\n");
    EXPECT_EQ(files.at(".timelimit"), "2\n");
    EXPECT_EQ(files.at("data/secret/testdata.yaml"), "input_validator_flags: \"" + SMALL_SET_FLAGS + "\"\n");
    EXPECT_EQ(files.at("data/sample/001.in"), "12 3\n");
    EXPECT_EQ(files.at("problem_statement/problem.en.tex").rfind("\\problemname{Derivative}\n", 0), 0u);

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
    EXPECT_EQ(verified.output, zip + ": verified, a Kattis problem package with 1 sample and 13 secret tests: every "
                                     "answer remade, every input valid, the output validator accepts every answer "
                                     "and refuses it changed\n");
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

// Each fault alone in an otherwise sound package is named by verify, status 1; the
// forms that the judging tools read alike pass.
TEST_F(PackageEndToEnd, VerifyFindsEachFaultAlone) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_WITHOUT_ZIP();
    SKIP_UNDER_EMULATION("verify runs the shipped programs");
    const std::string zip = dir + "/sound.zip";
    ASSERT_EQ(small_package({"--format", "kattis", "--out", zip}).exit_status, 0);
    package_files sound;
    package_form form;
    ASSERT_EQ(organiser::read_package(zip, sound, form), "");
    const auto edit = [&](const std::string& path, const auto& change) {
        package_files files = sound;
        for (package_file& f : files)
            if (f.path == path) change(f);
        return files;
    };
    const std::string input_run = "input_validators/derivative/run", output_run = "output_validators/derivative/run";
    const auto problem = [&](const std::string& yaml) { return with_file(sound, "problem.yaml", yaml); };
    const std::string dynamic_validator = file_bytes(VALIDATOR_DYNAMIC_PATH);
    std::string nested;  // 2,000 nested keys of 1,000 characters: 4 MB, each path repeating its parents
    for (int depth = 0; depth < 2000; ++depth) nested += std::string(size_t(depth), ' ') + std::string(1000, 'k') + ":\n";
    const broken_package cases[] = {
        {"an answer changed", edit("data/secret/002.ans", [](package_file& f) { f.bytes.insert(0, "1"); }),
         {"data/secret/002.ans: holds '1"}},
        {"a run file without its mode", edit(input_run, [](package_file& f) { f.mode = 0644; }),
         {input_run + ": mode 0644, not executable"}},
        {"a run file of mode 0744", edit(output_run, [](package_file& f) { f.mode = 0744; }),
         {output_run + ": mode 0744, not executable"}},
        {"a CR in data/", edit("data/secret/003.ans", [](package_file& f) { f.bytes.insert(f.bytes.size() - 1, "\r"); }),
         {"data/secret/003.ans: a CR byte at offset"}},
        {"a dynamically linked program", edit(input_run, [&](package_file& f) { f.bytes = dynamic_validator; }),
         {input_run + ": not a statically linked program: needs the "}},
        {"no validation: custom", problem("name: \"D\"\n"), {"problem.yaml: validation is not custom"}},
        {"validation: default", problem("name: \"D\"\nvalidation: default\n"), {"problem.yaml: validation is not custom"}},
        {"validation given twice", problem("name: D\nvalidation: custom\nvalidation: default\n"),
         {"problem.yaml: line 3: the key validation a second time"}},
        {"a time limit in a flow mapping", problem("name: D\nvalidation: custom\nlimits: {time_limit: -5}\n"),
         {"problem.yaml: line 3: limits.time_limit '-5' is not a number of seconds"}},
        {"a time limit as a string", problem("name: D\nvalidation: custom\nlimits:\n  time_limit: '2'\n"),
         {"problem.yaml: line 4: limits.time_limit '2' is not a number of seconds"}},
        {"a NUL", problem(std::string("name: D\0\nvalidation: custom\n", 26)),
         {"problem.yaml: line 1: control characters are not allowed"}},
        {"keys that expand quadratically", problem(nested), {"problem.yaml: its keys and aliases expand to more than"}},
        {".timelimit against limits.time_limit",
         with_file(problem("name: D\nvalidation: custom\nlimits:\n  time_limit: 2\n"), ".timelimit", "3\n"),
         {".timelimit: 3 seconds, but problem.yaml says 2"}},
        {"a test without its answer", without(sound, "data/secret/004.ans"), {"data/secret/004.in: no .ans beside it"}},
        {"no secret tests", without(sound, "data/secret/0"), {"data/secret/: no tests"}},
        {"no output validator", without(sound, "output_validators/"),
         {"output_validators/: 0 output validators; validation: custom takes one"}},
        {"an input validator that exits 0", with_file(sound, input_run, EXITS_0, 0755),
         {input_run + NOT_STATIC, "data/sample/001.in: " + input_run + " ends with 0, not 42 (valid)",
          "data/secret/001.in: " + input_run + " ends with 0", "data/secret/002.in: " + input_run + " ends with 0",
          input_run + ": 11 more runs like these"}},
        {"an input validator that exits 1", with_file(sound, input_run, EXITS_1, 0755),
         {input_run + NOT_STATIC, "data/sample/001.in: " + input_run + " ends with 1, not 42 (valid)",
          "data/secret/001.in: " + input_run + " ends with 1", "data/secret/002.in: " + input_run + " ends with 1",
          input_run + ": 11 more runs like these"}},
        {"an input validator that crashes", with_file(sound, input_run, CRASHES, 0755),
         {input_run + NOT_STATIC, "data/sample/001.in: " + input_run + " is ended by signal 11, not 42 (valid)",
          "data/secret/001.in: " + input_run + " is ended by signal 11",
          "data/secret/002.in: " + input_run + " is ended by signal 11", input_run + ": 11 more runs like these"}},
        {"an input validator that blocks, with a short time limit",
         with_file(problem("name: D\nvalidation: custom\nlimits:\n  time_limit: 0.25\n"), input_run, BLOCKS, 0755),
         {input_run + NOT_STATIC,
          "data/sample/001.in: " + input_run + " runs past its wall-clock limit of 1 s and is stopped (not run again)"}},
        {"an output validator that accepts everything", with_file(sound, output_run, ACCEPTS_ALL, 0755),
         {output_run + NOT_STATIC,
          "data/sample/001: " + output_run + " on the answer with its first integer changed ends with 42, not 43",
          "data/secret/001: " + output_run + " on the answer with its first integer changed ends with 42",
          "data/secret/002: " + output_run + " on the answer with its first integer changed ends with 42",
          output_run + ": 11 more runs like these"}},
        // What the judging tools read alike: verify passes it.
        {".timelimit 2.0 against limits.time_limit 2",
         with_file(problem("name: D\nvalidation: custom\nlimits:\n  time_limit: 2\n"), ".timelimit", "2.0\n"), {}},
        {"a BOM, an anchor, an alias and a flow mapping",
         problem("\xEF\xBB\xBFname: &n D\ntitle: *n\nvalidation: custom\nlimits: {time_limit: 2}\n"),
         {}},
        {"directory entries, as zip -r makes them",
         with_file(with_file(sound, "data/", "", organiser::NO_MODE), "data/secret/", "", organiser::NO_MODE), {}},
    };
    int k = 0;
    for (const auto& c : cases) {
        const std::string path = dir + "/broken" + std::to_string(++k) + ".zip";
        ASSERT_EQ(organiser::write_zip(c.files, path), "");
        // A directory entry with a directory's mode, as zip -r records it.
        std::string bytes = file_bytes(path);
        for (const package_file& f : c.files)
            if (f.path.ends_with("/"))
                solver::testing::change_zip_entry(bytes, f.path, [](std::string& z, const auto& h) {
                    solver::testing::set_zip_unix_mode(z, h, S_IFDIR | 0755);
                });
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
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
    files = organiser::kattis_package({"derivative", "Derivative", "", "\\problemname{D}\n", ""}, tests,
                                      {file_bytes(VALIDATOR_PATH), file_bytes(CHECKER_KATTIS_PATH)});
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
        organiser::cms_package({"derivative", "Derivative", "", "", ""}, tests, file_bytes(CHECKER_CMS_PATH));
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
    const package_files kattis = organiser::kattis_package({"derivative", "Derivative", "", "\\problemname{D}\n", ""}, tests,
                                                          {file_bytes(VALIDATOR_PATH), file_bytes(CHECKER_KATTIS_PATH)});
    const package_files cms =
        organiser::cms_package({"derivative", "Derivative", "", "", ""}, tests, file_bytes(CHECKER_CMS_PATH));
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
    EXPECT_EQ(made.output, task + ": a CMS task with 2 samples and 13 tests\n");

    const auto files = tree(task);
    std::set<std::string> names, expected{"task.yaml", "check/checker", "statement/statement.pdf"};
    for (int k = 0; k < 15; ++k) {
        expected.insert("input/input" + std::to_string(k) + ".txt");
        expected.insert("output/output" + std::to_string(k) + ".txt");
    }
    for (const auto& [name, bytes] : files) names.insert(name);
    EXPECT_EQ(names, expected);
    EXPECT_EQ(files.at("task.yaml"),
              "# The derivative task, made by derivative-judge package.\nname: \"deriv_1\"\n"
              "title: \"D\xC3\xA9riv\xC3\xA9" "e \\\"x\\\" \\\\ y\"\ntime_limit: 2.5\nmemory_limit: 256\nn_input: 15\n"
              "infile: \"\"\noutfile: \"\"\npublic_testcases: \"0, 1\"\ntoken_mode: disabled\nscore_mode: max\n");
    EXPECT_EQ(fs::status(task + "/check/checker").permissions(), fs::perms(0755));
    EXPECT_EQ(files.at("input/input1.txt"), "6 1\n");
    EXPECT_EQ(files.at("statement/statement.pdf"), file_bytes(pdf));
    std::vector<std::string> sorted_tests;
    for (const auto& e : fs::directory_iterator(tests)) sorted_tests.push_back(e.path().string());
    std::sort(sorted_tests.begin(), sorted_tests.end());
    for (size_t k = 0; k < 15; ++k) {
        const std::string input = files.at("input/input" + std::to_string(k) + ".txt");
        const std::string output = files.at("output/output" + std::to_string(k) + ".txt");
        if (k >= 2) {
            EXPECT_EQ(input, file_bytes(sorted_tests[k - 2])) << k;
        }
        EXPECT_EQ(output, lf_answer(input)) << k;
    }

    if (SOLVER_TEST_EMULATED) return;  // verify runs the checker, which qemu-user cannot start from verify
    const std::string out5 = task + "/output/output5.txt";
    const run_result checked = host(task + "/check/checker", {task + "/input/input5.txt", out5, out5});
    EXPECT_EQ(checked.output, "1.0\n");
    const run_result verified = verify(task);
    EXPECT_EQ(verified.exit_status, 0) << verified.output;
    EXPECT_EQ(verified.output, task + ": verified, a CMS task (italy_yaml) with 15 tests: every answer remade, every "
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

// A Kattis package as a directory, which a build without libzip makes as well.
TEST_F(PackageEndToEnd, KattisDirectory) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    const std::string out = dir + "/derivative";
    const std::string statement = file("statement.txt", "A & B\r\n\n50%");
    const run_result made =
        small_package({"--format", "kattis", "--title", "100% {x}", "--statement", statement, "--out", out});
    ASSERT_EQ(made.exit_status, 0) << made.errors;
    EXPECT_EQ(fs::status(out + "/output_validators/derivative/run").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(out + "/problem.yaml").permissions(), fs::perms(0644));
    EXPECT_EQ(file_bytes(out + "/problem_statement/problem.en.tex"), "\\problemname{100\\% \\{x\\}}\n\nA \\& B\n\n50\\%\n");
    EXPECT_FALSE(fs::exists(out + "/.timelimit"));
    if (SOLVER_TEST_EMULATED) return;
    EXPECT_EQ(verify(out).exit_status, 0);
}

TEST_F(PackageEndToEnd, AnInvalidTestStopsItAndNothingIsLeft) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    const std::string tests = dir + "/tests";
    fs::create_directory(tests);
    file("tests/1.in", "12 3\n");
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
    fs::remove(tests + "/2.in");
    for (const auto& [format, out] : {std::pair<std::string, std::string>{"kattis", "taken" + zip}, {"cms", "tests"}}) {
        const run_result r = package({"--format", format, "--tests", tests, "--out", dir + "/" + out});
        EXPECT_EQ(r.exit_status, 1) << out;
        EXPECT_NE(r.errors.find(dir + "/" + out + " exists"), std::string::npos) << r.errors;
    }
    EXPECT_EQ(file_bytes(dir + "/taken" + zip), "mine");
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir)) left.insert(e.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"taken" + zip, "tests"}));
    EXPECT_EQ(tree(tests).size(), 1u);
}

TEST_F(PackageEndToEnd, ABadCommandLine) {
    const std::string out = dir + "/out";
    const std::vector<std::vector<std::string>> bad = {
        {"--seed", "1", "--out", out},
        {"--format", "zip", "--seed", "1", "--out", out},
        {"--format", "cms", "--seed", "1"},
        {"--format", "cms", "--out", out},
        {"--format", "cms", "--seed", "1", "--tests", dir, "--out", out},
        {"--format", "cms", "--tests", dir, "--count", "3", "--out", out},
        {"--format", "cms", "--seed", "1", "--crlf", "--out", out},
        {"--format", "cms", "--seed", "1", "--name", "../up", "--out", out},
        {"--format", "cms", "--seed", "1", "--name", "a/b", "--out", out},
        {"--format", "cms", "--seed", "1", "--name", "", "--out", out},
        {"--format", "kattis", "--seed", "1", "--name", "derivative", "--out", out},
        {"--format", "kattis", "--seed", "1", "--out", dir + "/My Task!.zip"},  // problemtools' short names: a-z, 0-9
        {"--format", "kattis", "--seed", "1", "--out", dir + "/deriv_1"},
        {"--format", "cms", "--seed", "1", "--title", "two\nlines", "--out", out},
        {"--format", "cms", "--seed", "1", "--time-limit", "0", "--out", out},
        {"--format", "cms", "--seed", "1", "--time-limit", "-1", "--out", out},
        {"--format", "cms", "--seed", "1", "--time-limit", "1e3", "--out", out},
        {"--format", "cms", "--seed", "1", "--out", out + ".zip"},
        {"--format", "cms", "--seed", "1", "--x-min", "5", "--x-max", "2", "--out", out},
        {"--format", "cms", "--seed", "1", "--out", out, "--frob"},
    };
    // A statement that the format cannot take: status 1, and nothing written.
    const run_result text = package({"--format", "cms", "--seed", "1", "--statement", file("s.txt", "text"), "--out", out});
    EXPECT_EQ(text.exit_status, 1);
    EXPECT_NE(text.errors.find("s.txt: not a PDF"), std::string::npos) << text.errors;
    fs::remove(dir + "/s.txt");
    for (const auto& args : bad) {
        const run_result r = package(args);
        EXPECT_EQ(r.exit_status, 2) << args[1] << " " << args.back();
        EXPECT_EQ(r.errors.rfind("derivative-judge package: ", 0), 0u) << r.errors;
    }
    EXPECT_TRUE(fs::is_empty(dir));
    const run_result help = package({"--help"});
    EXPECT_EQ(help.exit_status, 0);
    EXPECT_NE(help.output.find("--format kattis|cms"), std::string::npos);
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

// problemtools compiles a C++ directory submission with exactly this command: the
// accepted one must reproduce every answer, and the set must fail the double one.
TEST_F(PackageEndToEnd, TheJudgesCompilerOnTheShippedSources) {
    SKIP_WITHOUT_STATIC_PROGRAMS();
    SKIP_UNDER_EMULATION("the build machine's compiler checks the same sources in the native builds");
    const std::string out = dir + "/derivative";
    ASSERT_EQ(small_package({"--format", "kattis", "--out", out}).exit_status, 0);
    const std::string compile = "g++ -g -O2 -std=gnu++23 -static -o solver *.cpp";
    for (const char* submission : {"accepted/solver", "wrong_answer/double"}) {
        const run_result r = host("/bin/sh", {"-c", "cd '" + out + "/submissions/" + submission + "' && " + compile});
        ASSERT_EQ(r.exit_status, 0) << submission << ":\n" << r.errors;
    }
    const std::string accepted = out + "/submissions/accepted/solver/solver";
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

}  // namespace
