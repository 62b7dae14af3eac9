// The zip reader on any bytes, with the package's own limits: it reads an archive or
// gives a reason, never a crash, and what it reads is a package's files: plain
// relative names, each once, within the size caps.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string_view>

#include "package/package_files.h"
#include "package/zip_archive.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    organiser::package_files files;
    const std::string why =
        organiser::read_zip_bytes(std::string_view(reinterpret_cast<const char*>(data), size), files);
    if (!why.empty()) return 0;
    std::set<std::string> names;
    uint64_t total = 0;
    for (const organiser::package_file& f : files) {
        if (!organiser::is_plain_relative_path(f.path) || !names.insert(f.path).second) std::abort();
        if (f.bytes.size() > organiser::MAX_ENTRY_SIZE) std::abort();
        total += f.bytes.size();
    }
    if (total > organiser::MAX_ARCHIVE_SIZE) std::abort();
    return 0;
}
