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

#include <set>
#include <vector>

namespace organiser {

namespace {

std::string error_text(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Why an archive cannot be opened, in libzip's words; a name given twice, which
// libzip finds as it opens the archive, said as the package's fault that it is.
std::string open_error(const zip_error_t& error) {
    std::string text = zip_error_strerror(const_cast<zip_error_t*>(&error));
    if (zip_error_code_zip(&error) == ZIP_ER_EXISTS)
        text = "two entries of one name (" + text + "); verify and unzip would read different ones";
    // The archive is there (its reader saw it): libzip says this of a record that its
    // central directory points to and that is missing, such as the zip64 sizes that a
    // size of 2^32 - 1 stands for.
    if (zip_error_code_zip(&error) == ZIP_ER_NOENT)
        text = "a malformed central directory, which points to a record that is not there (" + text + ")";
    return text;
}

std::string archive_error(zip_t* archive) { return zip_error_strerror(zip_get_error(archive)); }

// What an entry is by its name and its recorded Unix mode, before any byte of it is
// read: a fault for every entry that a judge's unzip would place or make differently
// from what verify reads.
enum class entry_kind : uint8_t { file, directory };

std::string entry_fault(const std::string& name, bool unix_mode, uint32_t mode, entry_kind& kind) {
    if (name.find('\\') != std::string::npos)
        return "a backslash in the name, which unzip takes for '/' and so places the file elsewhere";
    const bool directory = !name.empty() && name.back() == '/';
    kind = directory ? entry_kind::directory : entry_kind::file;
    if (!is_plain_relative_path(directory ? std::string_view(name).substr(0, name.size() - 1) : std::string_view(name)))
        return "a name that is not a plain relative path (absolute, or with an empty, '.' or '..' part): "
               "unzip would place it elsewhere or not at all";
    const uint32_t type = mode & S_IFMT;
    if (!unix_mode || type == 0) return "";  // no type recorded: unzip makes what the name says
    if (type == S_IFLNK) return "a symbolic link, which unzip makes as a link; a package holds regular files";
    if (type != (directory ? S_IFDIR : S_IFREG))
        return directory ? "a directory entry whose mode is not a directory's"
                         : "not a regular file by its mode; a package holds regular files";
    return "";
}

// Reads one entry to its end, so that libzip checks its CRC and its length; more
// bytes than declared, or fewer, are faults of their own. Memory grows with the bytes
// read, never with what the entry declares.
std::string read_entry(zip_t* archive, zip_uint64_t index, uint64_t declared, std::string& bytes) {
    zip_file_t* entry = zip_fopen_index(archive, index, 0);
    if (!entry) return archive_error(archive);
    std::string fault;
    char block[1 << 16];
    for (;;) {
        const zip_int64_t n = zip_fread(entry, block, sizeof block);
        if (n < 0) {
            fault = zip_error_strerror(zip_file_get_error(entry));
            break;
        }
        if (n == 0) break;
        if (bytes.size() + uint64_t(n) > declared) {
            fault = "holds more bytes than the " + std::to_string(declared) +
                    " it declares; unzip would unpack them all";
            break;
        }
        bytes.append(block, size_t(n));
    }
    zip_fclose(entry);
    if (fault.empty() && bytes.size() != declared)
        fault = "holds " + std::to_string(bytes.size()) + " bytes, not the " + std::to_string(declared) + " it declares";
    return fault;
}

std::string read_archive(zip_t* archive, package_files& files, std::vector<std::string>* directories) {
    struct entry {
        zip_uint64_t index;
        std::string name;
        uint64_t size;
        uint32_t mode;
    };
    std::vector<entry> entries;
    std::set<std::string> names;
    uint64_t total = 0;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    // Every name, mode and declared size first: nothing is inflated from an archive
    // that would be refused.
    for (zip_int64_t i = 0; i < count; ++i) {
        const auto index = zip_uint64_t(i);
        zip_stat_t stat;
        const char* raw = zip_get_name(archive, index, ZIP_FL_ENC_RAW);  // the bytes unzip takes
        if (!raw || zip_stat_index(archive, index, 0, &stat) < 0 || !(stat.valid & ZIP_STAT_SIZE))
            return "entry " + std::to_string(i) + ": " + archive_error(archive);
        const std::string name = raw;
        zip_uint8_t system = 0;
        zip_uint32_t attributes = 0;
        if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) < 0)
            return name + ": " + archive_error(archive);
        const bool unix_mode = system == ZIP_OPSYS_UNIX && (attributes >> 16) != 0;
        entry_kind kind;
        if (const std::string why = entry_fault(name, unix_mode, attributes >> 16, kind); !why.empty())
            return name + ": " + why;
        const std::string path = kind == entry_kind::directory ? name.substr(0, name.size() - 1) : name;
        if (!names.insert(path).second)
            return name + ": a second entry of this name; verify and unzip would read different ones";
        if (kind == entry_kind::directory) {
            if (stat.size != 0) return name + ": a directory entry that holds data";
            if (directories) directories->push_back(path);
            continue;
        }
        if (stat.size > MAX_ENTRY_SIZE)
            return name + ": declares " + std::to_string(stat.size) + " bytes, more than a package's file can hold (" +
                   std::to_string(MAX_ENTRY_SIZE) + ")";
        total += stat.size;  // no overflow: each term is at most MAX_ENTRY_SIZE, and there are < 2^64 / 2^28
        if (total > MAX_ARCHIVE_SIZE)
            return "its entries declare more than a package can hold (" + std::to_string(MAX_ARCHIVE_SIZE) +
                   " bytes) from " + name + " on; nothing is unpacked";
        entries.push_back({index, name, stat.size, unix_mode ? (attributes >> 16) & 07777 : NO_MODE});
    }
    // A file whose name is also a directory of another (with or without its directory
    // entry): unzip cannot make both.
    std::set<std::string> file_names;
    for (const entry& e : entries) file_names.insert(e.name);
    for (const entry& e : entries)
        for (std::string prefix = e.name; prefix.find('/') != std::string::npos;) {
            prefix.erase(prefix.rfind('/'));
            if (file_names.count(prefix)) return prefix + ": both a file and the directory of " + e.name;
        }
    for (const entry& e : entries) {
        package_file file{e.name, "", e.mode};
        if (const std::string why = read_entry(archive, e.index, e.size, file.bytes); !why.empty())
            return e.name + ": " + why;
        files.push_back(std::move(file));
    }
    return "";
}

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
    // ZIP_CHECKCONS: the local headers must agree with the central directory, which
    // unzip and libzip read differently.
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (!archive) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        const std::string why = open_error(error);
        zip_error_fini(&error);
        return path + ": " + why;
    }
    const std::string fault = read_archive(archive, files, directories);
    zip_discard(archive);  // opened read-only: nothing to write back
    return fault.empty() ? "" : path + ": " + fault;
}

std::string read_zip_bytes(std::string_view bytes, package_files& files, std::vector<std::string>* directories) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
    zip_t* archive = source ? zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error) : nullptr;
    if (!archive) {
        const std::string why = open_error(error);
        if (source) zip_source_free(source);
        zip_error_fini(&error);
        return why;
    }
    zip_error_fini(&error);
    const std::string fault = read_archive(archive, files, directories);
    zip_discard(archive);  // frees the source too
    return fault;
}

}  // namespace organiser

#else

namespace organiser {

bool zip_supported() { return false; }
std::string write_zip(const package_files&, const std::string& path) { return path + ": " + NO_ZIP_ARCHIVES; }
std::string read_zip(const std::string& path, package_files&, std::vector<std::string>*) {
    return path + ": " + NO_ZIP_ARCHIVES;
}
std::string read_zip_bytes(std::string_view, package_files&, std::vector<std::string>*) { return NO_ZIP_ARCHIVES; }

}  // namespace organiser

#endif
