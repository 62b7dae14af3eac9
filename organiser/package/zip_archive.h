#pragma once
// Zip archives of packages, through libzip: every file with its Unix mode, as unzip
// and the judging systems' importers restore it. A build without libzip (a cross
// build, a platform that has none) has neither operation, and says so.

#include <cstdint>
#include <string>
#include <string_view>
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

// Reads every file of the archive at `path`. Directory entries, as `zip -r` makes
// them, are not files: their names (without the trailing '/') go to `directories`
// when it is given. Empty, or why it cannot: the first entry that a judge's unzip
// would unpack otherwise than verify reads it (a backslash or any name that is no
// plain relative path, a second entry of a name, a symbolic link or another
// non-regular file by its Unix mode), an archive whose declared sizes pass the caps
// above (refused before anything is inflated), and every entry read to its end, so
// that libzip checks its CRC, with a length that must be the declared one. The
// reasons are libzip's own where it finds them.
std::string read_zip(const std::string& path, package_files& files, std::vector<std::string>* directories = nullptr);

// Every directory that holds a file of the package, at any depth, in order.
std::vector<std::string> parent_directories(const package_files& files);

// The same for an archive held in memory (empty, or why it cannot, without a path).
std::string read_zip_bytes(std::string_view bytes, package_files& files,
                           std::vector<std::string>* directories = nullptr);

}  // namespace organiser
