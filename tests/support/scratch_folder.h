#pragma once
// A fixture whose test gets a fresh folder under /tmp for the files it makes, removed
// afterwards with everything in it (read-only parts included).

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace solver::testing {

class scratch_folder : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        char name[] = "/tmp/judge-test-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        dir = name;
    }
    void TearDown() override { std::system(("chmod -R u+w '" + dir + "'; rm -rf '" + dir + "'").c_str()); }

    // A file of the folder holding `content`; its path.
    std::string file(const std::string& name, const std::string& content) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
};

}  // namespace solver::testing
