#include "package/cms_package.h"

#include "package/task_text.h"

namespace organiser {

namespace {

// The samples are public: CMS shows their outcome to the contestant. They are a group
// of their own worth 0 points, and the secret tests a group worth 100, each group
// scored by its worst test (GroupMin); the groups name their tests by CMS's codenames
// (000, 001, ...) in regular expressions, which unlike counts do not depend on the
// codenames' order. Tokens are disabled, and a contestant's score is that of the best
// submission.
std::string task_yaml(const task_description& task, const task_tests& tests) {
    std::string public_tests, sample_codes;
    for (size_t k = 0; k < tests.samples.size(); ++k) {
        public_tests += (k ? ", " : "") + std::to_string(k);
        std::string code = std::to_string(k);
        code.insert(0, code.size() < 3 ? 3 - code.size() : 0, '0');
        sample_codes += (k ? "|" : "") + code;
    }
    std::string yaml = "# The derivative task, made by derivative-judge package.\n";
    yaml += "name: " + yaml_quoted(task.name) + "\n";
    yaml += "title: " + yaml_quoted(task.title) + "\n";
    yaml += "time_limit: " + (task.time_limit.empty() ? std::string(CMS_DEFAULT_TIME_LIMIT) : task.time_limit) + "\n";
    yaml += "memory_limit: " + std::to_string(task.memory_limit_mib ? task.memory_limit_mib : CMS_MEMORY_LIMIT_MIB) + "\n";
    yaml += "n_input: " + std::to_string(tests.samples.size() + tests.secret.size()) + "\n";
    yaml += "infile: \"\"\n";
    yaml += "outfile: \"\"\n";
    yaml += "public_testcases: " + yaml_quoted(public_tests) + "\n";
    yaml += "score_type: GroupMin\n";
    yaml += tests.samples.empty() ? "score_type_parameters: [[100, \".*\"]]\n"
                                  : "score_type_parameters: [[0, \"^(" + sample_codes + ")$\"], [100, \"^(?!(" +
                                        sample_codes + ")$)\"]]\n";
    yaml += "token_mode: disabled\n";
    yaml += "score_mode: max\n";
    // The language of statement/statement.pdf, which CMS takes to be Italian otherwise.
    if (!task.statement_pdf.empty()) yaml += "primary_language: \"en\"\n";
    return yaml;
}

}  // namespace

package_files cms_package(const task_description& task, const task_tests& tests, const std::string& checker) {
    package_files files;
    files.push_back({"task.yaml", task_yaml(task, tests), TEXT_MODE});
    size_t k = 0;
    for (const auto* group : {&tests.samples, &tests.secret})
        for (const package_test& t : *group) {
            files.push_back({"input/input" + std::to_string(k) + ".txt", t.input, TEXT_MODE});
            files.push_back({"output/output" + std::to_string(k) + ".txt", t.answer, TEXT_MODE});
            ++k;
        }
    files.push_back({CMS_CHECKER, checker, PROGRAM_MODE});
    if (!task.statement_pdf.empty()) files.push_back({"statement/statement.pdf", task.statement_pdf, TEXT_MODE});
    sort_by_path(files);
    return files;
}

}  // namespace organiser
