#pragma once
// The pre-flight of a package for an organiser without a judging system at hand: the
// checks that the judging system's import and its runs would make, each fault one
// line naming the file. Every answer is remade by the solver's library and compared
// byte for byte; the shipped input validator must accept every input, and the
// shipped output validator (or comparator) must accept every answer as a contestant's
// output and refuse a copy with its first integer changed.

#include <string>
#include <vector>

#include "package/package_files.h"
#include "verify/verify_checks.h"

namespace organiser {

struct verify_result {
    fault_list faults;    // "FILE: what is wrong", one line each
    std::string summary;  // what was checked, when nothing is wrong
    // What stopped the checks that is no fault of the package (a full disk under the
    // scratch directory): the package is not verified, and the faults listed are the
    // ones found before.
    std::string machine_fault;
};

// A Kattis problem package (zip or directory), read into `files`, in either version of
// the format; for a zip also the names of its directory entries.
verify_result verify_kattis(const package_files& files, const std::vector<std::string>* zip_directories = nullptr);

// A CMS task in the italy_yaml format.
verify_result verify_cms(const package_files& files);

// A Polygon package (zip or directory).
verify_result verify_polygon(const package_files& files);

}  // namespace organiser
