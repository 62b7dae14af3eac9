// verify for the Kattis problem package format: the names and keys that problemtools
// and DOMjudge need, LF test data, static and executable validators, and every test
// run through the package's own validators.

#include <filesystem>
#include <map>
#include <sstream>

#include "validate/decimal.h"
#include "verify/package_verify.h"
#include "verify/yaml_fields.h"

namespace organiser {

namespace {

struct test_pair {
    const package_file* input = nullptr;
    const package_file* answer = nullptr;
};

// The tests of data/GROUP/, by their name without the extension.
using test_group = std::map<std::string, test_pair>;

const yaml_fields* read_yaml_file(const package_files& files, const std::string& path, yaml_fields& fields,
                                  fault_list& faults) {
    const package_file* f = find_file(files, path);
    if (!f) return nullptr;
    if (const std::string why = read_yaml_fields(f->bytes, fields); !why.empty()) {
        faults.push_back(path + ": " + why);
        return nullptr;
    }
    return &fields;
}

// The checks of problem.yaml and .timelimit; the time limit's text that they set, or
// "" where none is set.
std::string check_problem_yaml(const package_files& files, fault_list& faults) {
    yaml_fields yaml;
    if (!find_file(files, "problem.yaml")) {
        faults.push_back("problem.yaml: missing; every Kattis problem package has one");
        return "";
    }
    if (!read_yaml_file(files, "problem.yaml", yaml, faults)) return "";
    const auto name = yaml.find("name");
    // A name, or a mapping of names by language.
    if (name == yaml.end() || !((name->second.kind == yaml_kind::string && !name->second.text.empty()) ||
                                name->second.kind == yaml_kind::mapping))
        faults.push_back("problem.yaml: no name");
    const auto validation = yaml.find("validation");
    if (validation == yaml.end() || validation->second.text != "custom")
        faults.push_back("problem.yaml: validation is not custom; the judging system would compare outputs "
                         "byte for byte instead of running output_validators/");
    const auto limit = yaml.find("limits.time_limit");
    // A number as PyYAML reads it for problemtools ("2", "2.5"; "'2'" is a string).
    const bool limit_valid = limit != yaml.end() &&
                             (limit->second.kind == yaml_kind::integer || limit->second.kind == yaml_kind::real) &&
                             is_positive_decimal_text(limit->second.value);
    if (limit != yaml.end() && !limit_valid)
        faults.push_back("problem.yaml: line " + std::to_string(limit->second.line) + ": limits.time_limit '" +
                         limit->second.text + "' is not a number of seconds");
    if (const package_file* f = find_file(files, ".timelimit")) {
        const std::string seconds(f->bytes.substr(0, f->bytes.find('\n')));
        decimal file_limit, yaml_limit;
        if (!is_positive_decimal_text(seconds) || !parse_decimal(seconds, file_limit))
            faults.push_back(".timelimit: '" + first_line(f->bytes) + "' is not a number of seconds");
        else if (limit_valid && parse_decimal(limit->second.value, yaml_limit) &&
                 compare_decimals(file_limit, yaml_limit) != 0)  // 2.0 and 2 are one limit
            faults.push_back(".timelimit: " + seconds + " seconds, but problem.yaml says " + limit->second.text);
        else
            return seconds;
    }
    return limit_valid ? limit->second.value : "";
}

// The programs of input_validators/ or output_validators/: one directory each, run
// through its `run` file.
std::vector<const package_file*> validators(const package_files& files, const std::string& dir, fault_list& faults) {
    std::map<std::string, const package_file*> programs;
    for (const package_file& f : files) {
        if (!f.path.starts_with(dir)) continue;
        const std::string rest = f.path.substr(dir.size());
        const size_t slash = rest.find('/');
        if (slash == std::string::npos) {
            faults.push_back(f.path + ": a validator here is a directory with a run file");
            continue;
        }
        const std::string program = rest.substr(0, slash);
        if (!programs.count(program)) programs[program] = nullptr;
        if (rest.substr(slash + 1) == "run") programs[program] = &f;
    }
    std::vector<const package_file*> found;
    for (const auto& [name, run] : programs) {
        if (run) found.push_back(run);
        else faults.push_back(dir + name + "/: no run file; verify runs a validator through its run file");
    }
    return found;
}

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// The input validator's flags of a test group: its own testdata.yaml's, else data/'s.
std::vector<std::string> input_validator_flags(const package_files& files, const std::string& group,
                                               fault_list& faults) {
    for (const std::string& path : {"data/" + group + "/testdata.yaml", std::string("data/testdata.yaml")}) {
        yaml_fields yaml;
        if (!read_yaml_file(files, path, yaml, faults)) continue;
        const auto flags = yaml.find("input_validator_flags");
        return flags == yaml.end() ? std::vector<std::string>{} : words_of(flags->second.text);
    }
    return {};
}

struct test_runs {
    std::vector<runnable> input_validators;
    runnable output_validator;
    bool has_output_validator = false;
};

void run_test(const std::string& group, const std::string& name, const test_pair& t, test_runs& runs,
              const std::vector<std::string>& flags, const scratch_dir& scratch, fault_list& faults) {
    const std::string base = "data/" + group + "/" + name;
    if (const std::string why = remade_answer_fault(t.input->bytes, t.answer->bytes); !why.empty())
        faults.push_back(t.answer->path + ": " + why);

    const std::string input = scratch_file(scratch, "test.in", t.input->bytes);
    for (runnable& v : runs.input_validators) {
        const program_outcome o = run_shipped(v, flags, input, scratch, faults);
        if (o.started && o.exit_status != 42)
            misbehaviour(v, t.input->path + ": " + v.package_path + " " + ending_of(o) + ", not 42 (valid)" +
                                (o.errors.empty() ? "" : ": " + first_line(o.errors)),
                         faults);
    }
    if (!runs.has_output_validator) return;
    const std::string answer = scratch_file(scratch, "test.ans", t.answer->bytes);
    const std::optional<std::string> changed = with_first_integer_changed(t.answer->bytes);
    if (!changed) faults.push_back(t.answer->path + ": holds no integer");
    const struct {
        std::string output;
        int expected;
        const char* what;
    } outputs[] = {{t.answer->bytes, 42, "the answer itself"},
                   {changed.value_or(""), 43, "the answer with its first integer changed"}};
    for (const auto& c : outputs) {
        if (c.expected == 43 && !changed) continue;
        const std::string output = scratch_file(scratch, "contestant.out", c.output);
        const std::string feedback = scratch.path + "/feedback";
        std::error_code ignored;  // a feedback directory that cannot be made is the validator's to report
        std::filesystem::remove_all(feedback, ignored);
        std::filesystem::create_directory(feedback, ignored);
        const program_outcome o =
            run_shipped(runs.output_validator, {input, answer, feedback + "/"}, output, scratch, faults);
        if (o.started && o.exit_status != c.expected)
            misbehaviour(runs.output_validator,
                         base + ": " + runs.output_validator.package_path + " on " + c.what + " " + ending_of(o) +
                             ", not " + std::to_string(c.expected) + (c.expected == 42 ? " (accepted)" : " (wrong answer)"),
                         faults);
    }
}

}  // namespace

verify_result verify_kattis(const package_files& files) {
    verify_result result;
    fault_list& faults = result.faults;
    check_names(files, faults);
    const double wall_seconds = wall_limit_for(check_problem_yaml(files, faults));

    bool statement = false;
    for (const package_file& f : files)
        statement = statement || (f.path.starts_with("problem_statement/problem") && f.path.ends_with(".tex"));
    if (!statement) faults.push_back("problem_statement/problem.en.tex: missing; the package has no statement");

    std::map<std::string, test_group> groups{{"sample", {}}, {"secret", {}}};
    for (const package_file& f : files) {
        if (!f.path.starts_with("data/")) continue;
        if (const std::string why = line_end_fault(f); !why.empty()) faults.push_back(f.path + ": " + why);
        const std::string rest = f.path.substr(5);
        const size_t slash = rest.find('/');
        const std::string group = slash == std::string::npos ? "" : rest.substr(0, slash);
        const std::string name = slash == std::string::npos ? rest : rest.substr(slash + 1);
        if (name.ends_with("testdata.yaml")) continue;
        if (!groups.count(group) || name.find('/') != std::string::npos) {
            faults.push_back(f.path + ": outside data/sample/ and data/secret/, where the tests are");
            continue;
        }
        if (name.ends_with(".in")) groups[group][name.substr(0, name.size() - 3)].input = &f;
        else if (name.ends_with(".ans")) groups[group][name.substr(0, name.size() - 4)].answer = &f;
        else faults.push_back(f.path + ": neither a test (.in) nor an answer (.ans)");
    }
    if (groups["secret"].empty()) faults.push_back("data/secret/: no tests");

    const std::vector<const package_file*> inputs = validators(files, "input_validators/", faults);
    const std::vector<const package_file*> outputs = validators(files, "output_validators/", faults);
    if (inputs.empty())
        faults.push_back("input_validators/: no input validator; problemtools refuses a package without one");
    if (outputs.size() != 1)
        faults.push_back("output_validators/: " + std::to_string(outputs.size()) +
                         " output validators; validation: custom takes one");
    bool accepted = false;
    for (const package_file& f : files) accepted = accepted || f.path.starts_with("submissions/accepted/");
    if (!accepted)
        faults.push_back("submissions/accepted/: no accepted submission; problemtools refuses a package without one");

    scratch_dir scratch;
    if (scratch.path.empty()) {
        result.machine_fault = "no scratch directory for the runs of the validators could be made";
        return result;
    }
    test_runs runs;
    for (const package_file* p : inputs) {
        runs.input_validators.push_back(shipped_program(scratch, *p, true, faults));
        runs.input_validators.back().wall_seconds = wall_seconds;
    }
    if (outputs.size() == 1) {
        runs.output_validator = shipped_program(scratch, *outputs[0], true, faults);
        runs.output_validator.wall_seconds = wall_seconds;
        runs.has_output_validator = true;
    }

    size_t counted[2] = {0, 0};
    for (const auto& [group, tests] : groups) {
        const std::vector<std::string> flags = input_validator_flags(files, group, faults);
        for (const auto& [name, t] : tests) {
            if (!t.input || !t.answer) {
                faults.push_back("data/" + group + "/" + name +
                                 (t.input ? ".in: no .ans beside it" : ".ans: no .in beside it"));
                continue;
            }
            run_test(group, name, t, runs, flags, scratch, faults);
            ++counted[group == "secret"];
        }
    }
    for (const runnable& v : runs.input_validators) runs_finished(v, faults);
    runs_finished(runs.output_validator, faults);
    result.machine_fault = scratch.machine_fault;
    result.summary = "a Kattis problem package with " + std::to_string(counted[0]) + " sample and " +
                     std::to_string(counted[1]) +
                     " secret tests: every answer remade, every input valid, the output validator accepts every "
                     "answer and refuses it changed";
    return result;
}

}  // namespace organiser
