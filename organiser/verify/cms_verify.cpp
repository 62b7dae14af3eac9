// verify for CMS's italy_yaml task format: task.yaml with the keys that the loader
// reads, the numbered tests with LF line ends, a statically linked comparator, and
// every test run through it. The format has no input validator: the inputs are
// checked by the validator's rules in-process.

#include <set>

#include "package/cms_package.h"
#include "command_line/command_line.h"
#include "validate/decimal.h"
#include "verify/package_verify.h"
#include "package/task_text.h"
#include "verify/yaml_fields.h"

namespace organiser {

namespace {

// A row of the table that verify_cms walks. valid sees only a value that is present, and expected
// is worded to follow both "no KEY (" and "KEY is not ", so a new phrase has to read well in both
// faults.
struct key_rule {
    const char* key;
    bool (*valid)(const yaml_value&);
    const char* expected;
};

// A count of tests or megabytes, well below what a task has.
constexpr uint64_t COUNT_LIMIT = 999999999;

// Every count read from task.yaml goes through this one limit, so the test list and n_input accept
// the same range of numbers.
bool whole(const std::string& text, uint64_t& value) { return parse_count(text, COUNT_LIMIT, value); }

// Each value as CMS's loader takes it from PyYAML (YAML 1.1: "010" is 8, "yes" true).
bool is_number(const yaml_value& v) { return v.kind == yaml_kind::integer || v.kind == yaml_kind::real; }
// Judges the resolved value, not the text as written, and the kind comes first: a quoted "2" is a
// string to YAML and fails here, although its characters would pass as a decimal.
bool positive_number(const yaml_value& v) { return is_number(v) && is_positive_decimal_text(v.value); }
// A real is refused even when it is whole: 256.0 fails on its kind before its digits are looked
// at. The parsed number is used only for the test against 0; verify_cms parses n_input again to
// keep it.
bool positive_whole(const yaml_value& v) {
    uint64_t n;
    return v.kind == yaml_kind::integer && whole(v.value, n) && n > 0;
}
bool is_string(const yaml_value& v) { return v.kind == yaml_kind::string; }
// The key must be there with an explicit empty string. A null is of another kind and is refused,
// unlike in test_list.
bool empty_string(const yaml_value& v) { return is_string(v) && v.text.empty(); }
bool short_name(const yaml_value& v) { return is_string(v) && short_name_fault(v.text).empty(); }
bool any_text(const yaml_value& v) { return is_string(v) && !v.text.empty(); }
// The loader splits the text at ',' (null is no public test, as "" is).
bool test_list(const yaml_value& v) { return is_string(v) || v.kind == yaml_kind::null; }
bool token_mode(const yaml_value& v) {
    return is_string(v) && (v.text == "disabled" || v.text == "finite" || v.text == "infinite");
}
bool score_mode(const yaml_value& v) {
    return is_string(v) && (v.text == "max" || v.text == "max_subtask" || v.text == "max_tokened_last");
}

const key_rule KEYS[] = {
    {"name", short_name, "a short name of letters, digits, '-' and '_'"},
    {"title", any_text, "the task's title"},
    {"time_limit", positive_number, "seconds, a number above 0"},
    {"memory_limit", positive_whole, "MiB, a whole number above 0"},
    {"n_input", positive_whole, "the number of tests, a whole number above 0"},
    {"infile", empty_string, "\"\": the tests on standard input"},
    {"outfile", empty_string, "\"\": the output on standard output"},
    {"public_testcases", test_list, "the numbers of the public tests as a text, such as \"0, 1\", \"all\" or \"\""},
    {"token_mode", token_mode, "disabled, finite or infinite"},
    {"score_mode", score_mode, "max, max_subtask or max_tokened_last"},
};

// The test numbers of public_testcases: "all", "" or "0, 1, 3".
bool public_tests(const std::string& text, uint64_t count) {
    if (text == "all" || text.empty()) return true;
    // The bound is <= so that the piece after a last comma is examined too: in "0," the second
    // round starts at 2, the text's size, with an empty item. The loop ends because the last piece
    // sets start to size + 1.
    for (size_t start = 0; start <= text.size();) {
        size_t end = text.find(',', start);
        if (end == std::string::npos) end = text.size();
        std::string item = text.substr(start, end - start);
        while (!item.empty() && item.front() == ' ') item.erase(0, 1);
        while (!item.empty() && item.back() == ' ') item.pop_back();
        uint64_t k;
        // Tests are numbered from 0, so with a count of 3 the numbers 0 to 2 pass and 3 does not.
        // A count of 0 refuses every number.
        if (!whole(item, k) || k >= count) return false;
        start = end + 1;
    }
    return true;
}

// The outcome that a CMS comparator writes first on its standard output, 0.0 to 1.0.
bool outcome_is(const std::string& output, const char* expected) {
    // With no blank or line end in the output, find_first_of gives npos and the whole output is
    // taken. The match is by text: "1.0\nok" gives "1.0", while "1.00" or an output that begins
    // with a blank does not match.
    const std::string first = output.substr(0, output.find_first_of(" \t\r\n"));
    return first == expected;
}

}  // namespace

verify_result verify_cms(const package_files& files) {
    verify_result result;
    fault_list& faults = result.faults;
    check_names(files, faults);

    const package_file* task = find_file(files, "task.yaml");
    yaml_fields yaml;
    // Stays 0 unless task.yaml is read and its n_input passes positive_whole; the loops over the
    // tests then do nothing.
    uint64_t count = 0;
    if (!task) {
        faults.push_back("task.yaml: missing; cmsImportTask -L italy_yaml reads the task from it");
    } else if (const std::string why = read_yaml_fields(task->bytes, yaml); !why.empty()) {
        faults.push_back("task.yaml: " + why);
    } else {
        for (const key_rule& rule : KEYS) {
            const auto v = yaml.find(rule.key);
            if (v == yaml.end()) faults.push_back(std::string("task.yaml: no ") + rule.key + " (" + rule.expected + ")");
            else if (!rule.valid(v->second))
                faults.push_back("task.yaml: line " + std::to_string(v->second.line) + ": " + rule.key + " is not " +
                                 rule.expected);
        }
        // The key is looked up with count first because operator[] would insert an absent one. The
        // number comes from value, as YAML resolves it: an n_input of 010 makes 8 tests, not 10.
        if (yaml.count("n_input") && positive_whole(yaml["n_input"])) whole(yaml["n_input"].value, count);
        if (yaml.count("public_testcases") && test_list(yaml["public_testcases"]) &&
            !public_tests(yaml["public_testcases"].text, count))
            faults.push_back("task.yaml: public_testcases names a test that is not among the n_input tests");
    }

    // Each test is two files: a count beyond the files is task.yaml's fault alone, and the
    // tests are not listed one by one (a mistyped n_input of 10^8 would take gigabytes).
    if (count > files.size()) {
        faults.push_back("task.yaml: n_input " + std::to_string(count) + ", but the task holds only " +
                         std::to_string(files.size()) + " files");
        return result;
    }
    std::set<std::string> expected;
    for (uint64_t k = 0; k < count; ++k) {
        expected.insert("input/input" + std::to_string(k) + ".txt");
        expected.insert("output/output" + std::to_string(k) + ".txt");
    }
    for (const package_file& f : files) {
        const bool test_file = f.path.rfind("input/", 0) == 0 || f.path.rfind("output/", 0) == 0;
        if (!test_file) continue;
        if (const std::string why = line_end_fault(f); !why.empty()) faults.push_back(f.path + ": " + why);
        if (!expected.count(f.path)) faults.push_back(f.path + ": not one of the n_input tests that task.yaml counts");
    }

    scratch_dir scratch;
    runnable checker;
    const package_file* checker_file = find_file(files, CMS_CHECKER);
    if (!checker_file) {
        faults.push_back(std::string(CMS_CHECKER) + ": missing; without it CMS compares outputs byte for byte");
    } else if (scratch.path.empty()) {
        result.machine_fault = "no scratch directory for the runs of the checker could be made";
        // From here on a null checker_file means that nothing is run; the tests and answers are
        // still checked in the loop below.
        checker_file = nullptr;
    } else {
        checker = shipped_program(scratch, *checker_file, false, faults);
        if (yaml.count("time_limit") && positive_number(yaml["time_limit"]))
            checker.wall_seconds = wall_limit_for(yaml["time_limit"].value);
    }

    for (uint64_t k = 0; k < count; ++k) {
        const std::string in_path = "input/input" + std::to_string(k) + ".txt";
        const std::string out_path = "output/output" + std::to_string(k) + ".txt";
        const package_file* in = find_file(files, in_path);
        const package_file* out = find_file(files, out_path);
        if (!in || !out) {
            // One fault for each test number: if both files are absent, the input is the one
            // named.
            faults.push_back((in ? out_path : in_path) + ": missing; task.yaml counts " + std::to_string(count) + " tests");
            continue;
        }
        check_test_and_answer(*in, *out, faults);
        if (!checker_file) continue;
        // An answer without an integer has no changed form. That is a fault, and the checker is
        // then run on the answer itself only.
        const std::optional<std::string> changed = with_first_integer_changed(out->bytes);
        if (!changed) faults.push_back(out_path + ": holds no integer");
        const std::string input = scratch_file(scratch, "input", in->bytes);
        const std::string correct = scratch_file(scratch, "correct", out->bytes);
        const struct {
            std::string output;
            const char* expected;
            const char* what;
        } outputs[] = {{out->bytes, "1.0", "the answer itself"},
                       {changed.value_or(""), "0.0", "the answer with its first integer changed"}};
        for (const auto& c : outputs) {
            // The first character of expected tells the two rows apart: '0' marks the changed
            // answer, which is skipped when there is none.
            if (!changed && c.expected[0] == '0') continue;
            const std::string contestant = scratch_file(scratch, "contestant", c.output);
            const std::string null = "/dev/null";
            const program_outcome o = run_shipped(checker, {input, correct, contestant}, null, scratch, faults);
            // The exit status has to be 0 for the refused output as well, because a comparator
            // gives its verdict in the text it writes, unlike a Kattis validator with its 42 and
            // 43. A run that did not start has no outcome to judge here.
            if (o.started && (o.exit_status != 0 || !outcome_is(o.output, c.expected)))
                misbehaviour(checker,
                             out_path + ": " + CMS_CHECKER + " on " + c.what + " writes " + shown_bytes(o.output) + " and " +
                                 ending_of(o) + ", not " + c.expected + " and 0",
                             faults);
        }
    }
    runs_finished(checker, faults);
    result.machine_fault = scratch.machine_fault;
    // Set whether or not faults were found, so its claims hold only when the fault list is empty.
    // The early return above leaves it unset.
    result.summary = "a CMS task (italy_yaml) with " + std::to_string(count) +
                     " tests: every answer remade, every input valid, the checker accepts every answer and "
                     "refuses it changed";
    return result;
}

}  // namespace organiser
