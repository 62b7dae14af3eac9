#include "package/zip_archive.h"

#include <algorithm>

namespace organiser {

const char* const NO_ZIP_ARCHIVES =
    "this derivative-judge is built without libzip and neither writes nor reads zip archives; "
    "give a directory instead (a path that does not end in .zip), which holds the same package";

std::vector<std::string> parent_directories(const package_files& files) {
    std::vector<std::string> dirs;
    for (const package_file& f : files)
        for (size_t slash = f.path.find('/'); slash != std::string::npos; slash = f.path.find('/', slash + 1))
            dirs.push_back(f.path.substr(0, slash));
    std::sort(dirs.begin(), dirs.end());
    dirs.erase(std::unique(dirs.begin(), dirs.end()), dirs.end());
    return dirs;
}

}  // namespace organiser

#if DERIVATIVE_JUDGE_ZIP

#include <sys/stat.h>
#include <zip.h>

namespace organiser {

namespace {

std::string error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

std::string archive_error(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

// The entry of a directory, 0755 for everyone to enter:
// DOMjudge takes a submission of several files only from a directory entry.
std::string add_directory(zip_t* archive, const std::string& dir) {
    const zip_int64_t index = zip_dir_add(archive, dir.c_str(), ZIP_FL_ENC_UTF_8);
    const zip_uint32_t attributes = (zip_uint32_t(S_IFDIR) | 0755) << 16;
    if (index < 0 || zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, attributes) < 0)
        return dir + "/: " + archive_error(archive);
    return "";
}

}  // namespace

bool zip_supported() { return true; }

std::string write_zip(const package_files& files, const std::string& path) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive) return path + ": " + error_text(code);
    for (const std::string& dir : parent_directories(files))
        if (const std::string why = add_directory(archive, dir); !why.empty()) {
            zip_discard(archive);
            return path + ": " + why;
        }
    for (const package_file& f : files) {
        // The bytes stay in `files` until the archive is closed: libzip need not copy them.
        zip_source_t* source = zip_source_buffer(archive, f.bytes.data(), f.bytes.size(), 0);
        const zip_int64_t index = source ? zip_file_add(archive, f.path.c_str(), source, 0) : -1;
        if (index < 0) {
            const std::string why = archive_error(archive);
            if (source) zip_source_free(source);
            zip_discard(archive);
            return path + ": " + f.path + ": " + why;
        }
        // zlib's default level: libzip's own, 9, takes three times as long here for an
        // archive smaller by half a percent.
        const bool compressed = zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_DEFLATE, 6) == 0;
        // The Unix mode goes into the upper half of the external attributes, with the
        // type of a regular file, as unzip reads it back.
        const zip_uint32_t attributes = (zip_uint32_t(S_IFREG) | (f.mode & 07777)) << 16;
        if (!compressed ||
            zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX, attributes) < 0) {
            const std::string why = archive_error(archive);
            zip_discard(archive);
            return path + ": " + f.path + ": " + why;
        }
    }
    if (zip_close(archive) < 0) {
        const std::string why = archive_error(archive);
        zip_discard(archive);
        return path + ": " + why;
    }
    return "";
}

std::string read_zip(const std::string& path, package_files& files, std::vector<std::string>* directories) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!archive) return path + ": " + error_text(code);
    std::string fault;
    uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t i = 0; i < count && fault.empty(); ++i) {
        const auto index = zip_uint64_t(i);
        zip_stat_t stat;
        if (zip_stat_index(archive, index, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_NAME) ||
            !(stat.valid & ZIP_STAT_SIZE)) {
            fault = "entry " + std::to_string(i) + ": " + archive_error(archive);
            break;
        }
        const std::string name = stat.name;
        if (!name.empty() && name.back() == '/') {  // a directory
            if (directories) directories->push_back(name.substr(0, name.size() - 1));
            continue;
        }
        total += stat.size;
        if (stat.size > MAX_ENTRY_SIZE || total > MAX_ARCHIVE_SIZE) {
            fault = name + ": larger than a package's files can be (" + std::to_string(stat.size) + " bytes)";
            break;
        }
        package_file file{name, std::string(size_t(stat.size), '\0'), NO_MODE};
        zip_file_t* entry = zip_fopen_index(archive, index, 0);
        const zip_int64_t read = entry ? zip_fread(entry, file.bytes.data(), stat.size) : -1;
        if (!entry || read != zip_int64_t(stat.size)) {
            fault = name + ": " + (entry ? zip_error_strerror(zip_file_get_error(entry)) : archive_error(archive));
        }
        if (entry) zip_fclose(entry);
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) == 0 &&
            system == ZIP_OPSYS_UNIX && (attributes >> 16) != 0)
            file.mode = (attributes >> 16) & 07777;
        files.push_back(std::move(file));
    }
    zip_discard(archive);  // opened read-only: nothing to write back
    return fault.empty() ? "" : path + ": " + fault;
}

}  // namespace organiser

#else

namespace organiser {

bool zip_supported() { return false; }
std::string write_zip(const package_files&, const std::string& path) { return path + ": " + NO_ZIP_ARCHIVES; }
std::string read_zip(const std::string& path, package_files&, std::vector<std::string>*) {
    return path + ": " + NO_ZIP_ARCHIVES;
}

}  // namespace organiser

#endif
