#include "package/kattis_package.h"

#include "package/embedded_files.h"
#include "package/task_text.h"
#include "generate/generated_set.h"

namespace organiser {

namespace {

void add_tests(package_files& files, const std::string& dir, const std::vector<package_test>& tests) {
    for (size_t k = 0; k < tests.size(); ++k) {
        const std::string stem = dir + "/" + test_number(k, tests.size());
        files.push_back({stem + ".in", tests[k].input, TEXT_MODE});
        files.push_back({stem + ".ans", tests[k].answer, TEXT_MODE});
    }
}

void add_sources(package_files& files, const std::string& dir, std::span<const embedded_file> sources) {
    for (const embedded_file& f : sources)
        files.push_back({dir + "/" + f.name, std::string(reinterpret_cast<const char*>(f.bytes), f.size), TEXT_MODE});
}

// The forms that DOMjudge shows (it ignores the LaTeX): problem.pdf, then problem.html.
// problemtools reads only problem.<language>.tex and leaves them alone.
void add_shown_statements(package_files& files, const std::string& dir, const task_description& task) {
    if (!task.statement_pdf.empty()) files.push_back({dir + "/problem.pdf", task.statement_pdf, TEXT_MODE});
    if (!task.statement_html.empty()) files.push_back({dir + "/problem.html", task.statement_html, TEXT_MODE});
}

std::string problem_yaml(const task_description& task) {
    std::string yaml = "# The derivative task, made by derivative-judge package.\n";
    yaml += "name: " + yaml_quoted(task.title) + "\n";
    yaml += "validation: custom\n";
    if (!task.time_limit.empty()) yaml += "limits:\n  time_limit: " + task.time_limit + "\n";
    return yaml;
}

}  // namespace

package_files kattis_package(const task_description& task, const task_tests& tests, const kattis_programs& programs) {
    package_files files;
    files.push_back({"problem.yaml", problem_yaml(task), TEXT_MODE});
    if (!task.time_limit.empty()) files.push_back({".timelimit", task.time_limit + "\n", TEXT_MODE});
    files.push_back({"problem_statement/problem.en.tex", task.statement, TEXT_MODE});
    add_shown_statements(files, "problem_statement", task);
    add_tests(files, "data/sample", tests.samples);
    add_tests(files, "data/secret", tests.secret);
    if (!task.validator_flags.empty())
        files.push_back({"data/secret/testdata.yaml",
                         "input_validator_flags: " + yaml_quoted(task.validator_flags) + "\n", TEXT_MODE});
    files.push_back({KATTIS_INPUT_VALIDATOR, programs.input_validator, PROGRAM_MODE});
    files.push_back({KATTIS_OUTPUT_VALIDATOR, programs.output_validator, PROGRAM_MODE});
    add_sources(files, "submissions/accepted/solver", solver_sources());
    add_sources(files, "submissions/wrong_answer/double", double_solution_sources());
    sort_by_path(files);
    return files;
}

}  // namespace organiser
