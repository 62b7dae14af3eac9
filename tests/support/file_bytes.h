#pragma once
// A file's bytes, whole, for the tests that compare what a program wrote; empty when
// the file cannot be read (the comparison then fails on its own).

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace solver::testing {

inline std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream content;
    content << file.rdbuf();
    return content.str();
}

}  // namespace solver::testing
