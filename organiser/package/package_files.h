#pragma once
// A package as plain data: its files, each with its path inside the package and its
// permission bits. The packages are assembled in memory and then written whole, as a
// zip archive or a directory (package_io.h); verify reads either form back into the
// same list.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace organiser {

inline constexpr uint32_t TEXT_MODE = 0644;
inline constexpr uint32_t PROGRAM_MODE = 0755;
inline constexpr uint32_t NO_MODE = 0xFFFFFFFF;  // an archive entry that records no Unix mode

struct package_file {
    std::string path;  // relative, '/' between its parts, none of them empty, "." or ".."
    std::string bytes;
    uint32_t mode;     // the permission bits, or NO_MODE
};

using package_files = std::vector<package_file>;

// The file at `path`, or nullptr.
const package_file* find_file(const package_files& files, std::string_view path);

// In the order of their paths, as packages are written and read.
void sort_by_path(package_files& files);

// Whether `path` is a relative path of the form above, safe to join to a directory.
bool is_plain_relative_path(std::string_view path);

}  // namespace organiser
