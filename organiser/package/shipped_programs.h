#pragma once
// The judging programs that derivative-judge ships in packages and names with `path`,
// found at run time beside the running derivative-judge (through /proc/self/exe):
//
//   1. where `cmake --install` puts them relative to derivative-judge's bin/
//      (JUDGE_PROGRAMS_INSTALL_DIR), and ../lib/derivative-judge/, where the Debian
//      package has them;
//   2. the directory of derivative-judge itself (a private prefix's bin/);
//   3. the build tree's own places (solver/, checker/, organiser/).
//
// Only a statically linked program is shipped: a judge's sandbox holds nothing else.

#include <string>
#include <vector>

namespace organiser {

// solver, checker, checker-kattis, checker-testlib, checker-cms, validator.
const std::vector<std::string>& judge_program_names();

struct located_program {
    std::string path;                  // empty when none of the places holds it
    std::vector<std::string> looked;   // the places, in order
};

located_program locate_program(const std::string& name);

// The program's bytes, when it is found and statically linked: empty; else why not.
std::string load_static_program(const std::string& name, std::string& path, std::string& bytes);

}  // namespace organiser
