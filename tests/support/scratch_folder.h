#pragma once
// A fixture whose test gets a fresh folder in the system's temporary folder for the
// files it makes, removed afterwards with everything in it (read-only parts included).

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "run_program.h"

namespace solver::testing {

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
