/*
 * Finds a judging program near the running executable and loads it if it can be shipped.
 * locate_program tries a fixed list of places and records each one, and load_static_program turns
 * that record into an error message or reads the file and checks how it is linked. The PROGRAMS
 * table decides which names are known.
 */
#include "package/shipped_programs.h"

#include <algorithm>
#include <filesystem>

#include "package/elf_linkage.h"
#include "package/package_io.h"

namespace organiser {

namespace {

namespace fs = std::filesystem;

struct program_place {
    const char* name;
    const char* in_build_tree;  // relative to the build tree's derivative-judge
};

// The build tree's places come from the build (cmake computes them).
const program_place PROGRAMS[] = {
    {"solver", BUILD_TREE_SOLVER},
    {"checker", BUILD_TREE_CHECKER},
    {"checker-kattis", BUILD_TREE_CHECKER_KATTIS},
    {"checker-testlib", BUILD_TREE_CHECKER_TESTLIB},
    {"checker-cms", BUILD_TREE_CHECKER_CMS},
    {"validator", BUILD_TREE_VALIDATOR},
};

// An empty path means the link could not be read; locate_program then gives up without looking
// anywhere.
fs::path own_directory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return error ? fs::path() : self.parent_path();
}

}  // namespace

const std::vector<std::string>& judge_program_names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const program_place& p : PROGRAMS) n.push_back(p.name);
        return n;
    }();
    return names;
}

located_program locate_program(const std::string& name) {
    located_program found;
    const auto place = std::find_if(std::begin(PROGRAMS), std::end(PROGRAMS),
                                    [&](const program_place& p) { return name == p.name; });
    const fs::path self = own_directory();
    // An unknown name and an unknown own directory both return with `looked` empty.
    if (place == std::end(PROGRAMS) || self.empty()) return found;
    const fs::path candidates[] = {
        self / INSTALLED_PROGRAMS_FROM_BIN / name,
        self / "../lib/derivative-judge" / name,
        self / name,
        self / place->in_build_tree,
    };
    for (const fs::path& candidate : candidates) {
        // Normalising is purely textual and folds "..", so /opt/bin/../lib becomes /opt/lib. Two
        // spellings of one place then compare equal and are tried once.
        const std::string path = candidate.lexically_normal().string();
        if (std::find(found.looked.begin(), found.looked.end(), path) != found.looked.end()) continue;
        found.looked.push_back(path);
        std::error_code error;
        if (fs::is_regular_file(path, error)) {
            found.path = path;
            break;
        }
    }
    return found;
}

std::string load_static_program(const std::string& name, std::string& path, std::string& bytes) {
    const located_program found = locate_program(name);
    if (found.path.empty()) {
        std::string places;
        for (const std::string& p : found.looked) places += (places.empty() ? "" : ", ") + p;
        return name + " not found (looked for " + (places.empty() ? "it beside derivative-judge" : places) + ")";
    }
    // Set before the file is read and checked, so `path` keeps the location even when a later step
    // fails.
    path = found.path;
    if (std::string why = read_file(path, bytes); !why.empty()) return why;
    if (const std::string why = static_linkage_fault(bytes); !why.empty())
        return path + " is not statically linked (" + why +
               "), and a judge's sandbox cannot run it: build with -DSTATIC_LINK=ON (the default, except "
               "under sanitizers)";
    return "";
}

}  // namespace organiser
