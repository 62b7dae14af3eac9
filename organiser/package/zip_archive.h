#pragma once
// Zip archives of packages, through libzip: every file with its Unix mode, as unzip
// and the judging systems' importers restore it. A build without libzip (a cross
// build, a platform that has none) has neither operation, and says so.

#include <cstdint>
#include <string>
#include <vector>

#include "package/package_files.h"

namespace organiser {

// Whether this build writes and reads zip archives; where it does not, why.
bool zip_supported();
extern const char* const NO_ZIP_ARCHIVES;

// Each entry of an archive that verify reads stays below this size, so that a
// malformed or hostile archive cannot make it take all memory.
inline constexpr uint64_t MAX_ENTRY_SIZE = uint64_t{256} << 20;
inline constexpr uint64_t MAX_ARCHIVE_SIZE = uint64_t{1} << 30;

// Writes the files, in their order, into a new archive at `path` (an existing file
// there is replaced), each directory's own entry (0755) before its first file. Empty,
// or why it failed; a failed write leaves no archive.
std::string write_zip(const package_files& files, const std::string& path);

// Reads every file of the archive at `path`. Directory entries are not files: their
// names (without the trailing '/') go to `directories` when it is given. Empty, or
// why it cannot.
std::string read_zip(const std::string& path, package_files& files, std::vector<std::string>* directories = nullptr);

// Every directory that holds a file of the package, at any depth, in order.
std::vector<std::string> parent_directories(const package_files& files);

}  // namespace organiser
