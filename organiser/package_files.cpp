/*
 * Finds a package's file by its path, and judges from the spelling alone whether a path stays
 * below the directory it is taken from.
 */
#include "package_files.h"

namespace organiser {

// A linear search in which the first match wins. The pointer leads into `files` and holds only
// while that element stays in place.
const package_file* find_file(const package_files& files, std::string_view path) {
    for (const package_file& f : files)
        if (f.path == path) return &f;
    return nullptr;
}

bool is_plain_relative_path(std::string_view path) {
    if (path.empty() || path.find('\0') != std::string_view::npos) return false;
    // "/a", "a//b" and "a/" each yield an empty part and fail, so a caller with a directory's name
    // must drop its trailing '/' first.
    for (size_t start = 0;;) {
        const size_t end = path.find('/', start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? end : end - start);
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace organiser
