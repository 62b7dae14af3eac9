#pragma once
// A fixture whose test gets a fresh folder in the system's temporary folder for the
// files it makes, removed afterwards with everything in it (read-only parts included).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "run_program.h"

namespace solver::testing {

// The folder and all it holds, its read-only parts made the owner's to change first
// (folders before their entries are read; never through a link: the tests link to
// devices). A failure leaves litter in the temporary folder, never a failed test.
inline void remove_scratch_directory(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code e, ignored;
    fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, ignored);
    for (fs::recursive_directory_iterator it(dir, e), end; !e && it != end; it.increment(e)) {
        if (it->is_symlink(ignored)) continue;
        const bool folder = it->is_directory(ignored);
        fs::permissions(it->path(), folder ? fs::perms::owner_all : fs::perms::owner_write, fs::perm_options::add,
                        ignored);
    }
    fs::remove_all(dir, ignored);
}

class scratch_folder : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override { dir = make_scratch_directory(); }
    void TearDown() override { remove_scratch_directory(dir); }

    // A file of the folder holding `content`; its path.
    std::string file(const std::string& name, const std::string& content) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
};

}  // namespace solver::testing
