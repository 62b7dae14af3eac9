#pragma once
// A package written to disk whole or not at all, and read back. It is built in a
// temporary sibling of its path and renamed into place at the end, never over an
// existing file or directory: whatever fails, the path stays as it was and no
// temporary is left.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "package/package_files.h"

namespace organiser {

enum class package_form : uint8_t { zip, directory };

// The form that a path names: a zip archive when it ends in ".zip".
package_form form_of_path(const std::string& path);

// Empty when nothing is at `path`, not even a dangling link; else why it cannot be the
// path of a new package.
std::string taken_path_fault(const std::string& path);

// Empty, or why the package was not written.
std::string write_package(const package_files& files, const std::string& path, package_form form);

// Reads a whole regular file of at most MAX_ENTRY_SIZE bytes (zip_archive.h): empty,
// or why it cannot. A FIFO, a device or a directory is refused without waiting on it.
std::string read_file(const std::string& path, std::string& bytes);
// The same for the first `limit` bytes of a regular file (all of it, with `whole`, and
// refused when it is longer).
std::string read_file_start(const std::string& path, std::string& bytes, uint64_t limit, bool whole);

// Writes `bytes` to a new file at `path` (or, with `replace`, over a file there, never
// through a symbolic link) with the permission bits `mode`. Empty, or why it failed.
std::string write_file(const std::string& path, std::string_view bytes, uint32_t mode, bool replace);

// Reads a package, a directory or a zip archive: empty, or why it cannot. The names of
// a zip's directory entries go to `zip_directories` when it is given.
std::string read_package(const std::string& path, package_files& files, package_form& form,
                         std::vector<std::string>* zip_directories = nullptr);

}  // namespace organiser
