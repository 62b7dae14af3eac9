/*
 * Builds a problem package in memory as one flat list of files, which kattis_package fills, sorts
 * and returns. The helpers append tests, sources and prebuilt programs to that list, so a
 * directory exists only as the prefix of a path. problem.yaml is made after the submissions are in
 * the list, because its code limit is measured from them. Both versions share the tests and
 * submissions; they differ in the statement directory, the settings files, the output validator's
 * place and the keys of problem.yaml.
 */
#include "package/kattis_package.h"

#include <algorithm>

#include "package/embedded_files.h"
#include "package/name_uuid.h"
#include "package/task_text.h"
#include "generate/generated_set.h"

namespace organiser {

// It must exit with 0, since a build script that exits otherwise counts as a failed build.
const char* const PREBUILT_BUILD_SCRIPT =
    "#!/bin/sh\n"
    "# The program beside this script, run, is already built: a statically linked\n"
    "# executable. A judging system takes a directory as a program when it holds a build\n"
    "# script, runs it, then runs run.\n"
    "exit 0\n";

namespace {

// A test without a name is called by its place in the list, through test_number, which also gets
// the length of the list. Names within one directory must differ, since each becomes a path.
void add_tests(package_files& files, const std::string& dir, const std::vector<package_test>& tests) {
    for (size_t k = 0; k < tests.size(); ++k) {
        // The .in and .ans files share this stem, which is what pairs an input with its answer.
        const std::string stem = dir + "/" + (tests[k].name.empty() ? test_number(k, tests.size()) : tests[k].name);
        files.push_back({stem + ".in", tests[k].input, TEXT_MODE});
        files.push_back({stem + ".ans", tests[k].answer, TEXT_MODE});
    }
}

void add_sources(package_files& files, const std::string& dir, std::span<const embedded_file> sources) {
    // The length is passed along with the bytes, so the copy neither stops at a zero byte nor
    // needs one at the end.
    for (const embedded_file& f : sources)
        files.push_back({dir + "/" + f.name, std::string(reinterpret_cast<const char*>(f.bytes), f.size), TEXT_MODE});
}

void add_program(package_files& files, const std::string& dir, const std::string& program) {
    // The script needs the executable mode as much as the program does, because the judging system
    // runs it first.
    files.push_back({dir + "/build", PREBUILT_BUILD_SCRIPT, PROGRAM_MODE});
    files.push_back({dir + "/run", program, PROGRAM_MODE});
}

// The code limit in KiB that the largest submission needs, when the default is too
// small; 0 when it is not.
uint64_t code_limit_kib(const package_files& files) {
    uint64_t largest = 0;
    // All files below one of these directories are added up as a single submission. That holds
    // while kattis_package puts no more than one submission under each; a second one would have to
    // be measured apart.
    for (const char* dir : {"submissions/accepted/", "submissions/wrong_answer/"}) {
        uint64_t bytes = 0;
        for (const package_file& f : files)
            if (f.path.starts_with(dir)) bytes += f.bytes.size();
        largest = std::max(largest, bytes);
    }
    // Rounds up to whole KiB: 131072 bytes give 128, which the default allows, so the result is 0;
    // 131073 bytes give 129, which is returned.
    const uint64_t kib = (largest + 1023) / 1024;
    return kib > KATTIS_DEFAULT_CODE_KIB ? kib : 0;
}

// A list of words as a YAML flow sequence of quoted strings.
std::string yaml_list(const std::string& words) {
    std::string list;
    size_t start = 0;
    while (true) {
        // Runs of spaces count as one separator, and an empty or blank string gives "[]". For "a
        // b" the words start at 0 and 3; the last has no space after it, so min ends it at the
        // size, 4, and the next search finds nothing and leaves the loop.
        start = words.find_first_not_of(' ', start);
        if (start == std::string::npos) break;
        const size_t end = std::min(words.find(' ', start), words.size());
        list += (list.empty() ? "" : ", ") + yaml_quoted(words.substr(start, end - start));
        start = end;
    }
    return "[" + list + "]";
}

std::string legacy_problem_yaml(const task_description& task, uint64_t code_kib) {
    std::string yaml = "# The derivative task, made by derivative-judge package.\n";
    yaml += "name: " + yaml_quoted(task.title) + "\n";
    yaml += "uuid: " + problem_uuid(task.name) + "\n";
    // The license goes in without quotes, unlike the title, author and source, so it must already
    // read as a plain YAML value.
    if (!task.license.empty()) yaml += "license: " + task.license + "\n";
    if (!task.author.empty()) yaml += "author: " + yaml_quoted(task.author) + "\n";
    if (!task.source.empty()) yaml += "source: " + yaml_quoted(task.source) + "\n";
    yaml += "validation: custom\n";
    // The time limit is .timelimit's: the legacy format has no key for it.
    if (code_kib || task.memory_limit_mib) {
        // The heading is written only when a key follows, since a bare "limits:" would be a null
        // value in YAML.
        yaml += "limits:\n";
        if (task.memory_limit_mib) yaml += "  memory: " + std::to_string(task.memory_limit_mib) + "\n";
        if (code_kib) yaml += "  code: " + std::to_string(code_kib) + "\n";
    }
    return yaml;
}

std::string problem_yaml_2025(const task_description& task, uint64_t code_kib) {
    std::string yaml = "# The derivative task, made by derivative-judge package.\n";
    yaml += "problem_format_version: 2025-09\n";
    yaml += "type: pass-fail\n";
    yaml += "name: " + yaml_quoted(task.title) + "\n";
    yaml += "uuid: " + problem_uuid(task.name) + "\n";
    // The author sits one level down here, under credits, where the legacy version has a key of
    // its own at the top.
    if (!task.author.empty()) yaml += "credits:\n  authors: " + yaml_quoted(task.author) + "\n";
    if (!task.source.empty()) yaml += "source: " + yaml_quoted(task.source) + "\n";
    if (!task.license.empty()) yaml += "license: " + task.license + "\n";
    if (!task.time_limit.empty() || code_kib || task.memory_limit_mib) {
        yaml += "limits:\n";
        // Unquoted, so that YAML reads a number and not a string.
        if (!task.time_limit.empty()) yaml += "  time_limit: " + task.time_limit + "\n";
        if (task.memory_limit_mib) yaml += "  memory: " + std::to_string(task.memory_limit_mib) + "\n";
        if (code_kib) yaml += "  code: " + std::to_string(code_kib) + "\n";
    }
    return yaml;
}

}  // namespace

package_files kattis_package(const task_description& task, const task_tests& tests, const kattis_programs& programs,
                             kattis_version version) {
    const bool legacy = version == kattis_version::legacy;
    package_files files;
    // Ends in a slash, unlike the directories given to the helpers, which add their own.
    const std::string statement_dir = legacy ? "problem_statement/" : "statement/";
    files.push_back({statement_dir + "problem.en.tex", task.statement, TEXT_MODE});
    // The forms that DOMjudge shows (it ignores the LaTeX); problemtools reads only
    // problem.<language>.tex and leaves them alone.
    if (!task.statement_pdf.empty()) files.push_back({statement_dir + "problem.pdf", task.statement_pdf, TEXT_MODE});
    if (!task.statement_html.empty()) files.push_back({statement_dir + "problem.html", task.statement_html, TEXT_MODE});
    if (!task.statement_text.empty()) files.push_back({statement_dir + "problem.txt", task.statement_text, TEXT_MODE});
    add_tests(files, "data/sample", tests.samples);
    add_tests(files, "data/secret", tests.secret);

    // The validators' settings: the bounds for the secret tests only, the strict rule for
    // all the tests, and for the outputs that the judging tools make up.
    const std::string strict = task.strict_output ? "strict" : "";
    // The groups inherit data/'s settings key by key, in both versions (problemtools
    // and BAPCtools alike).
    if (legacy) {
        if (!strict.empty()) files.push_back({"data/testdata.yaml", "output_validator_flags: \"strict\"\n", TEXT_MODE});
        // Legacy flags are one string, quoted whole; the other version takes a list, so there
        // yaml_list splits the same flags at the spaces.
        if (!task.validator_flags.empty())
            files.push_back({"data/secret/testdata.yaml",
                             "input_validator_flags: " + yaml_quoted(task.validator_flags) + "\n", TEXT_MODE});
        if (!task.time_limit.empty()) files.push_back({".timelimit", task.time_limit + "\n", TEXT_MODE});
        // With the "/run" that add_program appends, these paths must stay equal to the header's
        // KATTIS_INPUT_VALIDATOR and KATTIS_OUTPUT_VALIDATOR, which are spelled out separately.
        add_program(files, "input_validators/derivative", programs.input_validator);
        add_program(files, "output_validators/derivative", programs.output_validator);
    } else {
        if (!strict.empty()) files.push_back({"data/test_group.yaml", "output_validator_args: [\"strict\"]\n", TEXT_MODE});
        if (!task.validator_flags.empty())
            files.push_back({"data/secret/test_group.yaml",
                             "input_validator_args: " + yaml_list(task.validator_flags) + "\n", TEXT_MODE});
        add_program(files, "input_validators/derivative", programs.input_validator);
        add_program(files, "output_validator", programs.output_validator);
    }
    // The full single file and not the compact one, so its comments count towards the code limit.
    add_sources(files, "submissions/accepted", solver_single_file());
    if (programs.double_submission) add_sources(files, "submissions/wrong_answer/double", double_solution_sources());

    const uint64_t code_kib = code_limit_kib(files);
    files.push_back({"problem.yaml", legacy ? legacy_problem_yaml(task, code_kib) : problem_yaml_2025(task, code_kib),
                     TEXT_MODE});
    // The files were added by topic, not by path; this gives the order that the header promises,
    // so it comes after the last push_back.
    sort_by_path(files);
    return files;
}

}  // namespace organiser
