#pragma once
// A task in CMS's italy_yaml format, for `cmsImportTask -L italy_yaml PATH`:
//
//   task.yaml                  name, title, limits, the tests, standard input and output
//   input/inputN.txt           the tests from 0, the samples first
//   output/outputN.txt         their answers, with LF line ends
//   check/checker              the statically linked checker-cms, the comparator
//   statement/statement.pdf    the statement, which CMS shows: the organiser's PDF or one
//                              made from the task's text

#include <string>

#include "package/package_files.h"
#include "package/package_tests.h"
#include "package/task_description.h"

namespace organiser {

inline constexpr const char* CMS_CHECKER = "check/checker";

// Every file of the task, in the order of their paths.
package_files cms_package(const task_description& task, const task_tests& tests, const std::string& checker);

}  // namespace organiser
