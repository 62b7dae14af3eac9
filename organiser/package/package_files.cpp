/*
 * Looks up, orders and checks the paths of a package held as a plain list.
 */
#include "package/package_files.h"

#include <algorithm>

namespace organiser {

// The pointer leads into the list, so adding to or sorting the list makes it stale.
const package_file* find_file(const package_files& files, std::string_view path) {
    for (const package_file& f : files)
        if (f.path == path) return &f;
    return nullptr;
}

void sort_by_path(package_files& files) {
    std::sort(files.begin(), files.end(), [](const package_file& a, const package_file& b) { return a.path < b.path; });
}

bool is_plain_relative_path(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    for (size_t start = 0;;) {
        const size_t end = path.find('/', start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        // The empty part also refuses a leading, trailing or doubled slash: "/a", "a/" and "a//b".
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace organiser
