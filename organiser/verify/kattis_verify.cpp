// verify for the Kattis problem package format, in its legacy version and in 2025-09:
// the names and keys that problemtools, BAPCtools and DOMjudge need, LF test data,
// static and executable validators that those tools take as programs, the code limit,
// a zip's directory entries, and every test run through the package's own validators.

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <sstream>

#include "command_line/command_line.h"
#include "package/kattis_package.h"
#include "package/zip_archive.h"
#include "validate/decimal.h"
#include "verify/package_verify.h"
#include "verify/yaml_fields.h"

namespace organiser {

namespace {

// Where the two versions of the format keep the same things.
struct kattis_layout {
    bool legacy;
    const char* statement_dir;       // problem_statement/, statement/
    const char* group_yaml;          // a test group's settings: testdata.yaml, test_group.yaml
    const char* input_args_key;      // input_validator_flags, input_validator_args
    const char* output_args_key;     // output_validator_flags, output_validator_args
};

const kattis_layout LEGACY = {true, "problem_statement/", "testdata.yaml", "input_validator_flags",
                              "output_validator_flags"};
const kattis_layout V2025_09 = {false, "statement/", "test_group.yaml", "input_validator_args", "output_validator_args"};

// The keys of limits in the legacy format; problemtools refuses any other.
const char* const LEGACY_LIMITS[] = {"time_multiplier", "time_safety_margin", "memory",           "output",
                                     "code",            "compilation_time",   "compilation_memory", "validation_time",
                                     "validation_memory", "validation_output"};

struct test_pair {
    const package_file* input = nullptr;
    const package_file* answer = nullptr;
};

// The tests of data/GROUP/, by their name without the extension.
using test_group = std::map<std::string, test_pair>;

// A YAML file of the package, its scalars resolved as the version's tools resolve
// them: YAML 1.1 as PyYAML for problemtools (the legacy version), 1.2 as BAPCtools
// for 2025-09.
const yaml_fields* read_yaml_file(const package_files& files, const std::string& path, yaml_fields& fields,
                                  fault_list& faults, yaml_schema schema = yaml_schema::yaml_1_1) {
    const package_file* f = find_file(files, path);
    if (!f) return nullptr;
    if (const std::string why = read_yaml_fields(f->bytes, fields, schema); !why.empty()) {
        faults.push_back(path + ": " + why);
        return nullptr;
    }
    return &fields;
}

// The legacy format's time limit: .timelimit, which DOMjudge reads (problemtools derives
// its own); limits.time_limit is not a key of the version, and problemtools refuses it.
// The limit's text, or "" where none is set.
std::string check_legacy_time_limit(const package_files& files, const yaml_fields& yaml, fault_list& faults) {
    for (const auto& [key, value] : yaml) {
        if (!key.starts_with("limits.")) continue;
        const std::string limit = key.substr(7);
        if (std::find(std::begin(LEGACY_LIMITS), std::end(LEGACY_LIMITS), limit) == std::end(LEGACY_LIMITS))
            faults.push_back("problem.yaml: " + key + " is not a key of the legacy format, which problemtools refuses" +
                             (limit == "time_limit" ? "; the time limit goes in .timelimit, where DOMjudge reads it"
                                                    : ""));
    }
    if (const package_file* f = find_file(files, ".timelimit")) {
        const std::string seconds(f->bytes.substr(0, f->bytes.find('\n')));
        if (is_positive_decimal_text(seconds)) return seconds;
        faults.push_back(".timelimit: '" + first_line(f->bytes) + "' is not a number of seconds");
    }
    return "";
}

// Each submission (a file of its verdict's directory, or a directory of it) within the
// code limit, which problemtools and BAPCtools hold every submission to.
void check_code_size(const package_files& files, uint64_t limit_kib, fault_list& faults) {
    std::map<std::string, uint64_t> sizes;
    for (const package_file& f : files) {
        if (!f.path.starts_with("submissions/")) continue;
        const size_t verdict_end = f.path.find('/', 12);
        if (verdict_end == std::string::npos) continue;
        const size_t end = f.path.find('/', verdict_end + 1);
        sizes[f.path.substr(0, end)] += f.bytes.size();
    }
    for (const auto& [submission, bytes] : sizes)
        if (bytes > limit_kib * 1024)
            faults.push_back(submission + ": " + std::to_string(bytes) + " bytes, beyond the code limit of " +
                             std::to_string(limit_kib) + " KiB (" +
                             (limit_kib == KATTIS_DEFAULT_CODE_KIB ? "the default; " : "") +
                             "problem.yaml's limits.code)");
}

// A zip's directory entries: DOMjudge takes a submission of several files only from a
// directory entry, and imports none without one, silently.
void check_directory_entries(const package_files& files, const std::vector<std::string>& entries, fault_list& faults) {
    for (const std::string& dir : parent_directories(files))
        if (std::find(entries.begin(), entries.end(), dir) == entries.end())
            faults.push_back(dir + "/: no directory entry in the zip; DOMjudge imports a submission of several files "
                                   "only from one, and without it none, silently");
}

// A secret test that repeats a sample's input, which BAPCtools reports (a warning, which
// fails its validation).
void check_repeated_samples(const std::map<std::string, test_group>& groups, fault_list& faults) {
    const auto sample = groups.find("sample"), secret = groups.find("secret");
    if (sample == groups.end() || secret == groups.end()) return;
    for (const auto& [name, t] : secret->second) {
        if (!t.input) continue;
        for (const auto& [sample_name, s] : sample->second)
            if (s.input && s.input->bytes == t.input->bytes) {
                faults.push_back(t.input->path + ": the input of " + s.input->path +
                                 ", which BAPCtools reports as a duplicate (leave out --sample-in-secret)");
                break;
            }
    }
}

// The checks of problem.yaml and of the time limit beside it; the version it names, and
// the time limit's text ("" where none is set).
const kattis_layout& check_problem_yaml(const package_files& files, fault_list& faults, std::string& time_limit) {
    yaml_fields yaml;
    if (!find_file(files, "problem.yaml")) {
        faults.push_back("problem.yaml: missing; every Kattis problem package has one");
        return LEGACY;
    }
    if (!read_yaml_file(files, "problem.yaml", yaml, faults)) return LEGACY;
    const auto version = yaml.find("problem_format_version");
    if (version != yaml.end() && version->second.text != "2025-09")
        faults.push_back("problem.yaml: problem_format_version " + version->second.text +
                         ", which verify does not know: it checks the legacy version and 2025-09");
    const kattis_layout& layout = version != yaml.end() && version->second.text == "2025-09" ? V2025_09 : LEGACY;
    if (!layout.legacy) {  // read again as BAPCtools reads it
        yaml.clear();
        if (!read_yaml_file(files, "problem.yaml", yaml, faults, yaml_schema::yaml_1_2)) return layout;
    }
    const auto name = yaml.find("name");
    // A name, or a mapping of names by language.
    if (name == yaml.end() || !((name->second.kind == yaml_kind::string && !name->second.text.empty()) ||
                                name->second.kind == yaml_kind::mapping))
        faults.push_back("problem.yaml: no name");
    if (!yaml.count("uuid"))
        faults.push_back(std::string("problem.yaml: no uuid, which problemtools and BAPCtools ask for") +
                         (layout.legacy ? "" : " (the 2025-09 format requires it)"));
    if (layout.legacy) {
        const auto validation = yaml.find("validation");
        if (validation == yaml.end() || validation->second.text != "custom")
            faults.push_back("problem.yaml: validation is not custom; the judging system would compare outputs "
                             "byte for byte instead of running output_validators/");
        time_limit = check_legacy_time_limit(files, yaml, faults);
    } else {
        const auto type = yaml.find("type");
        if (type == yaml.end() || type->second.text != "pass-fail")
            faults.push_back("problem.yaml: type is not pass-fail; the 2025-09 format requires a type");
        // A number as the YAML reader resolves it ("2", "2.5"; "'2'" is a string).
        const auto limit = yaml.find("limits.time_limit");
        const bool number = limit != yaml.end() &&
                            (limit->second.kind == yaml_kind::integer || limit->second.kind == yaml_kind::real) &&
                            is_positive_decimal_text(limit->second.value);
        if (number) time_limit = limit->second.value;
        else if (limit != yaml.end())
            faults.push_back("problem.yaml: line " + std::to_string(limit->second.line) + ": limits.time_limit '" +
                             limit->second.text + "' is not a number of seconds");
        if (find_file(files, ".timelimit"))
            faults.push_back(".timelimit: not of the 2025-09 format, which has limits.time_limit (BAPCtools warns)");
    }
    const auto code = yaml.find("limits.code");
    uint64_t code_kib = KATTIS_DEFAULT_CODE_KIB;
    if (code != yaml.end() && !parse_count(code->second.text, UINT64_MAX / 1024, code_kib))
        faults.push_back("problem.yaml: limits.code '" + code->second.text + "' is not a number of KiB");
    check_code_size(files, code_kib, faults);
    return layout;
}

// The programs of a directory of programs (input_validators/, output_validators/), or
// the one program that is a directory (output_validator/): each a directory with its
// run file, which verify runs, and an executable build script, without which
// problemtools takes the directory for no program (a lone run is none) and DOMjudge
// would compile a source that it finds there instead.
std::vector<const package_file*> validators(const package_files& files, const std::string& dir, bool one_program,
                                            fault_list& faults) {
    struct program {
        const package_file* run = nullptr;
        const package_file* build = nullptr;
    };
    std::map<std::string, program> programs;
    for (const package_file& f : files) {
        if (!f.path.starts_with(dir)) continue;
        const std::string rest = f.path.substr(dir.size());
        const size_t slash = one_program ? 0 : rest.find('/');
        if (slash == std::string::npos) {
            faults.push_back(f.path + ": a validator here is a directory with a run file");
            continue;
        }
        const std::string name = one_program ? "" : rest.substr(0, slash) + "/";
        const std::string file = one_program ? rest : rest.substr(slash + 1);
        program& p = programs[name];
        if (file == "run") p.run = &f;
        if (file == "build") p.build = &f;
    }
    std::vector<const package_file*> found;
    for (const auto& [name, p] : programs) {
        if (p.run) found.push_back(p.run);
        else faults.push_back(dir + name + ": no run file; verify runs a validator through its run file");
        if (!p.build)
            faults.push_back(dir + name + ": no build script; problemtools takes a directory as a program only with "
                                          "an executable build script (a lone run is none)");
        else if (const std::string why = run_mode_fault(*p.build); !why.empty())
            faults.push_back(p.build->path + ": " + why);
    }
    return found;
}

// "[\"--a\", \"5\"]", a flow list of plain or double-quoted words as the 2025-09
// format writes arguments, as its words; any other text as words split at blanks.
std::vector<std::string> words_of(const std::string& text);

std::vector<std::string> arguments_of(const std::string& text) {
    if (text.size() < 2 || text.front() != '[' || text.back() != ']') return words_of(text);
    std::vector<std::string> words;
    std::string list = text.substr(1, text.size() - 2);
    for (size_t start = 0; start <= list.size();) {
        size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string word = list.substr(start, end - start);
        const size_t first = word.find_first_not_of(' '), last = word.find_last_not_of(' ');
        word = first == std::string::npos ? "" : word.substr(first, last - first + 1);
        if (word.size() >= 2 && word.front() == '"' && word.back() == '"') word = word.substr(1, word.size() - 2);
        if (!word.empty()) words.push_back(word);
        start = end + 1;
    }
    return words;
}

std::vector<std::string> words_of(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

// A validator's arguments for a test group under `key`: from the group's own settings
// file, else from those of data/, which the groups inherit key by key.
std::vector<std::string> validator_arguments(const package_files& files, const kattis_layout& layout,
                                             const std::string& group, const char* key, fault_list& faults) {
    for (const std::string& path : {"data/" + group + "/" + layout.group_yaml, "data/" + std::string(layout.group_yaml)}) {
        yaml_fields yaml;
        if (!read_yaml_file(files, path, yaml, faults, layout.legacy ? yaml_schema::yaml_1_1 : yaml_schema::yaml_1_2))
            continue;
        const auto flags = yaml.find(key);
        if (flags != yaml.end()) return arguments_of(flags->second.text);
    }
    return {};
}

struct test_runs {
    std::vector<runnable> input_validators;
    runnable output_validator;
    bool has_output_validator = false;
};

void run_test(const std::string& group, const std::string& name, const test_pair& t, test_runs& runs,
              const std::vector<std::string>& flags, const std::vector<std::string>& output_flags,
              const scratch_dir& scratch, fault_list& faults) {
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
        std::vector<std::string> arguments{input, answer, feedback + "/"};
        arguments.insert(arguments.end(), output_flags.begin(), output_flags.end());
        const program_outcome o = run_shipped(runs.output_validator, arguments, output, scratch, faults);
        if (o.started && o.exit_status != c.expected)
            misbehaviour(runs.output_validator,
                         base + ": " + runs.output_validator.package_path + " on " + c.what + " " + ending_of(o) +
                             ", not " + std::to_string(c.expected) + (c.expected == 42 ? " (accepted)" : " (wrong answer)"),
                         faults);
    }
}

}  // namespace

verify_result verify_kattis(const package_files& files, const std::vector<std::string>* zip_directories) {
    verify_result result;
    fault_list& faults = result.faults;
    check_names(files, faults);
    std::string time_limit;
    const kattis_layout& layout = check_problem_yaml(files, faults, time_limit);
    const double wall_seconds = wall_limit_for(time_limit);
    if (zip_directories) check_directory_entries(files, *zip_directories, faults);

    bool statement = false;
    for (const package_file& f : files)
        statement = statement || (f.path.starts_with(layout.statement_dir) && f.path.ends_with(".tex") &&
                                  f.path.find('/', std::strlen(layout.statement_dir)) == std::string::npos);
    if (!statement)
        faults.push_back(std::string(layout.statement_dir) + "problem.en.tex: missing; the package has no statement");

    std::map<std::string, test_group> groups{{"sample", {}}, {"secret", {}}};
    for (const package_file& f : files) {
        if (!f.path.starts_with("data/")) continue;
        if (const std::string why = line_end_fault(f); !why.empty()) faults.push_back(f.path + ": " + why);
        const std::string rest = f.path.substr(5);
        const size_t slash = rest.find('/');
        const std::string group = slash == std::string::npos ? "" : rest.substr(0, slash);
        const std::string name = slash == std::string::npos ? rest : rest.substr(slash + 1);
        if (name == layout.group_yaml) continue;
        if (!groups.count(group) || name.find('/') != std::string::npos) {
            faults.push_back(f.path + ": outside data/sample/ and data/secret/, where the tests are");
            continue;
        }
        if (name.ends_with(".in")) groups[group][name.substr(0, name.size() - 3)].input = &f;
        else if (name.ends_with(".ans")) groups[group][name.substr(0, name.size() - 4)].answer = &f;
        else faults.push_back(f.path + ": neither a test (.in) nor an answer (.ans)");
    }
    if (groups["secret"].empty()) faults.push_back("data/secret/: no tests");
    if (!layout.legacy) check_repeated_samples(groups, faults);

    const std::vector<const package_file*> inputs = validators(files, "input_validators/", false, faults);
    const std::string output_dir = layout.legacy ? "output_validators/" : "output_validator/";
    const std::vector<const package_file*> outputs = validators(files, output_dir, !layout.legacy, faults);
    if (inputs.empty())
        faults.push_back("input_validators/: no input validator; problemtools refuses a package without one");
    if (outputs.size() != 1)
        faults.push_back(output_dir + ": " + std::to_string(outputs.size()) + " output validators; the package takes one");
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
        const std::vector<std::string> flags = validator_arguments(files, layout, group, layout.input_args_key, faults);
        const std::vector<std::string> output_flags =
            validator_arguments(files, layout, group, layout.output_args_key, faults);
        for (const auto& [name, t] : tests) {
            if (!t.input || !t.answer) {
                faults.push_back("data/" + group + "/" + name +
                                 (t.input ? ".in: no .ans beside it" : ".ans: no .in beside it"));
                continue;
            }
            run_test(group, name, t, runs, flags, output_flags, scratch, faults);
            ++counted[group == "secret"];
        }
    }
    for (const runnable& v : runs.input_validators) runs_finished(v, faults);
    runs_finished(runs.output_validator, faults);
    result.machine_fault = scratch.machine_fault;
    result.summary = std::string("a Kattis problem package") + (layout.legacy ? "" : " (version 2025-09)") + " with " +
                     std::to_string(counted[0]) + " sample and " + std::to_string(counted[1]) +
                     " secret tests: every answer remade, every input valid, the output validator accepts every "
                     "answer and refuses it changed";
    return result;
}

}  // namespace organiser
