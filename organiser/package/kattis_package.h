#pragma once
// A problem in the Kattis problem package format, which problemtools verifies,
// BAPCtools reads and DOMjudge imports, in either of two versions.
//
// The legacy version (no problem_format_version), which problemtools and DOMjudge
// read as they are:
//
//   problem.yaml                      name (the title), uuid, license, author, source,
//                                     validation: custom, limits.memory when given,
//                                     limits.code when needed
//   .timelimit                        the time limit, where the legacy format has it
//   problem_statement/problem.en.tex  the statement
//   problem_statement/problem.pdf     the same text as a PDF (or the organiser's PDF),
//   problem_statement/problem.html    and as HTML (or the organiser's HTML), which
//                                     DOMjudge shows; problem.txt: an organiser's plain text
//   data/sample/NAME.in, NAME.ans     the samples; answers with LF line ends
//   data/secret/NAME.in, NAME.ans     the tests, under the organiser's names
//   data/testdata.yaml                output_validator_flags: strict, when asked for
//   data/secret/testdata.yaml         input_validator_flags: the bounds of the tests
//   input_validators/derivative/      run: the statically linked validator; build: a
//   output_validators/derivative/     script that builds nothing (problemtools takes a
//                                     directory as a program only with a build script)
//   submissions/accepted/solver.cpp   the solver as one file (embedded_files.h)
//   submissions/wrong_answer/double/  the task solved in doubles, when a test fails it
//
// The version 2025-09: problem_format_version, type, name, uuid, credits, source,
// license and limits (time_limit and memory among them) in problem.yaml; statement/;
// input_validators/derivative/ and output_validator/ (exactly one); test_group.yaml
// with input_validator_args and output_validator_args.
//
// Every file 0644, but the programs and build scripts 0755; written as a zip, every
// directory has its own entry (zip_archive.h).

#include <cstdint>
#include <string>

#include "package/package_files.h"
#include "package/package_tests.h"
#include "package/task_description.h"

namespace organiser {

enum class kattis_version : uint8_t { legacy, v2025_09 };

inline constexpr const char* KATTIS_INPUT_VALIDATOR = "input_validators/derivative/run";
inline constexpr const char* KATTIS_OUTPUT_VALIDATOR = "output_validators/derivative/run";
inline constexpr const char* KATTIS_2025_OUTPUT_VALIDATOR = "output_validator/run";

// The code limit that problemtools and BAPCtools apply when a package names none.
inline constexpr uint64_t KATTIS_DEFAULT_CODE_KIB = 128;

// The build script beside a prebuilt run file: it builds nothing.
extern const char* const PREBUILT_BUILD_SCRIPT;

struct kattis_programs {
    std::string input_validator, output_validator;  // the bytes of validator and checker-kattis
    // The task solved in doubles as a wrong-answer submission: only when a test fails it,
    // since problemtools reports a wrong-answer submission that passes every test.
    bool double_submission = true;
};

// Every file of the package, in the order of their paths.
package_files kattis_package(const task_description& task, const task_tests& tests, const kattis_programs& programs,
                             kattis_version version = kattis_version::legacy);

}  // namespace organiser
