#pragma once
// A problem in the legacy Kattis problem package format, which DOMjudge imports as it
// is and problemtools verifies:
//
//   problem.yaml                      name (the title), validation: custom, the time limit
//   .timelimit                        the time limit again, where DOMjudge looks for it
//   problem_statement/problem.en.tex  the statement
//   problem_statement/problem.pdf     the same as a PDF, and as an HTML page (problem.html),
//                                     which DOMjudge shows
//   data/sample/NNN.in, NNN.ans       the samples; answers with LF line ends
//   data/secret/NNN.in, NNN.ans       the tests
//   data/secret/testdata.yaml         input_validator_flags: the bounds of the tests
//   input_validators/derivative/run   the statically linked validator (0755)
//   output_validators/derivative/run  the statically linked checker-kattis (0755)
//   submissions/accepted/solver/      the solver's own sources
//   submissions/wrong_answer/double/  the task solved in doubles, which the tests fail

#include <string>

#include "package/package_files.h"
#include "package/package_tests.h"
#include "package/task_description.h"

namespace organiser {

inline constexpr const char* KATTIS_INPUT_VALIDATOR = "input_validators/derivative/run";
inline constexpr const char* KATTIS_OUTPUT_VALIDATOR = "output_validators/derivative/run";

struct kattis_programs {
    std::string input_validator, output_validator;  // the bytes of validator and checker-kattis
};

// Every file of the package, in the order of their paths.
package_files kattis_package(const task_description& task, const task_tests& tests, const kattis_programs& programs);

}  // namespace organiser
