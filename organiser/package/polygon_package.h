#pragma once
// A problem in the Polygon package format, which Codeforces gyms, ejudge, CMS (its
// Polygon loader) and DOMjudge (through Polygon2DOMjudge) import:
//
//   problem.xml                             names, statements, the testset, the assets
//   tests/NN, tests/NN.a                    the tests from 01, the samples first; answers LF
//   files/check.cpp                         the checker in testlib's form
//   files/validator.cpp                     the validator in testlib's form, with the bounds
//   files/testlib.h                         testlib (MIT licence), which both are written against
//   solutions/solver.cpp                    the solver as one file: tag main
//   solutions/double.cpp                    the task solved in doubles: tag wrong-answer,
//                                           when a test tells it apart
//   statements/.pdf/english/problem.pdf     the statement, when a PDF is made
//   statements/.html/english/problem.html   the statement as a page, when one is made
//
// Every C++ file is one file, compiled by the importer with its own command (and, for
// the checker, its own patched testlib.h).

#include <cstdint>
#include <string>

#include "package/package_files.h"
#include "package/package_tests.h"
#include "package/task_description.h"

namespace organiser {

inline constexpr const char* POLYGON_CHECKER = "files/check.cpp";
inline constexpr const char* POLYGON_VALIDATOR = "files/validator.cpp";
inline constexpr const char* POLYGON_TESTLIB = "files/testlib.h";
inline constexpr const char* POLYGON_PDF = "statements/.pdf/english/problem.pdf";
inline constexpr const char* POLYGON_HTML = "statements/.html/english/problem.html";
inline constexpr const char* POLYGON_INPUT_PATTERN = "tests/%02d";
inline constexpr const char* POLYGON_ANSWER_PATTERN = "tests/%02d.a";

// The time limit's milliseconds are a 32-bit count, as the importers read them.
inline constexpr uint64_t POLYGON_TIME_LIMIT_MS_MAX = 2147483647;

// The test's path by a pattern of the form "tests/%02d" (the number zero-padded to at
// least two digits; 100 and more take three): test 1 is tests/01.
std::string polygon_test_path(const std::string& pattern, uint64_t number);

// The milliseconds of a time limit given as decimal seconds ("2.5"), rounded up to a
// whole millisecond: empty, or why it cannot be one (above POLYGON_TIME_LIMIT_MS_MAX).
std::string polygon_time_limit_ms(const std::string& seconds, uint64_t& ms);

// Every file of the package, in the order of their paths (the statement's PDF and
// page where the task has them; the double solution when `double_fails`, since the
// importers judge a wrong-answer solution that passes every test as a fault): empty,
// or why it cannot be made (a time limit beyond what the format holds).
std::string polygon_package(const task_description& task, const task_tests& tests, bool double_fails,
                            package_files& files);

}  // namespace organiser
