#include "package/package_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "package/zip_archive.h"

namespace organiser {

namespace {

namespace fs = std::filesystem;

std::string system_error(const std::string& what) { return what + ": " + std::strerror(errno); }

// The permission bits that the organiser's umask leaves of 0777, for directories and
// for the archive itself, as any program that makes files gives them.
mode_t default_mode(mode_t mode) {
    const mode_t mask = umask(0);
    umask(mask);
    return mode & ~mask;
}

std::string write_file(const fs::path& path, const package_file& f) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return system_error(path.string());
    for (size_t done = 0; done < f.bytes.size();) {
        const ssize_t n = ::write(fd, f.bytes.data() + done, f.bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = system_error(path.string());
            ::close(fd);
            return why;
        }
        done += size_t(n);
    }
    // The package's own modes, not the umask's: a judging system runs the programs as
    // another user.
    if (::fchmod(fd, f.mode & 07777) != 0) {
        const std::string why = system_error(path.string());
        ::close(fd);
        return why;
    }
    if (::close(fd) != 0) return system_error(path.string());
    return "";
}

std::string write_directory(const package_files& files, const fs::path& root) {
    for (const package_file& f : files) {
        const fs::path path = root / f.path;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        if (error) return path.parent_path().string() + ": " + error.message();
        if (std::string why = write_file(path, f); !why.empty()) return why;
    }
    return "";
}

// The temporary sibling of `path`: a hidden name beside it, made by the system so
// that no other run can take it.
std::string make_temporary(const fs::path& path, package_form form, std::string& temporary) {
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::string name = ".";  // (appended piece by piece: g++ 12 warns falsely about "." + string)
    name += path.filename().string();
    name += ".partial-XXXXXX";
    std::string pattern = (parent / name).string();
    if (form == package_form::zip) {
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) return system_error(parent.string());
        ::close(fd);
    } else if (!::mkdtemp(pattern.data())) {
        return system_error(parent.string());
    }
    temporary = pattern;
    return "";
}

// Renames without replacing: the organiser's path is never overwritten, even when it
// appears while the package is being written.
std::string rename_into_place(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return "";
    if (errno != EINVAL && errno != ENOSYS) return system_error(to);
    // A file system without the flag: a hard link, which also never replaces, for a
    // file; for a directory, rename, which replaces only an empty directory.
    struct stat st;
    if (::lstat(from.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        if (::link(from.c_str(), to.c_str()) != 0) return system_error(to);
        ::unlink(from.c_str());
        return "";
    }
    if (::lstat(to.c_str(), &st) == 0) return to + ": exists";
    return ::rename(from.c_str(), to.c_str()) == 0 ? "" : system_error(to);
}

std::string read_directory(const fs::path& root, package_files& files) {
    std::error_code error;
    fs::recursive_directory_iterator it(root, error), end;
    for (; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (error) break;
        if (fs::is_directory(status)) continue;
        const std::string relative = it->path().lexically_relative(root).generic_string();
        if (!fs::is_regular_file(status)) return it->path().string() + ": not a regular file; a package holds regular files";
        std::string bytes;
        if (std::string why = read_file(it->path().string(), bytes); !why.empty()) return why;
        files.push_back({relative, std::move(bytes), uint32_t(status.permissions()) & 07777});
    }
    if (error) return root.string() + ": " + error.message();
    sort_by_path(files);
    return "";
}

}  // namespace

std::string taken_path_fault(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) == 0)
        return path + " exists; a package is written only where nothing is, so that nothing is lost: "
                      "remove it or give another --out";
    return errno == ENOENT ? "" : system_error(path);
}

std::string read_file(const std::string& path, std::string& bytes) {
    std::error_code error;
    const uintmax_t size = fs::file_size(path, error);
    if (error) return path + ": " + error.message();
    if (size > MAX_ENTRY_SIZE) return path + ": larger than a package's files can be";
    std::ifstream in(path, std::ios::binary);
    bytes.assign(size_t(size), '\0');
    in.read(bytes.data(), std::streamsize(size));
    if (!in || in.gcount() != std::streamsize(size)) return path + ": cannot be read";
    return "";
}

package_form form_of_path(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".zip") == 0 ? package_form::zip
                                                                              : package_form::directory;
}

std::string write_package(const package_files& files, const std::string& path, package_form form) {
    for (const package_file& f : files)
        if (!is_plain_relative_path(f.path)) return path + ": a file name that is not a plain relative path: " + f.path;
    if (std::string why = taken_path_fault(path); !why.empty()) return why;
    std::string temporary;
    if (std::string why = make_temporary(fs::path(path), form, temporary); !why.empty()) return why;

    std::string why = form == package_form::zip ? write_zip(files, temporary) : write_directory(files, temporary);
    if (why.empty() && ::chmod(temporary.c_str(), default_mode(form == package_form::zip ? 0666 : 0777)) != 0)
        why = system_error(temporary);
    if (why.empty()) why = rename_into_place(temporary, path);
    if (!why.empty()) {
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
    }
    return why;
}

std::string read_package(const std::string& path, package_files& files, package_form& form,
                         std::vector<std::string>* zip_directories) {
    std::error_code error;
    const fs::file_status status = fs::status(path, error);
    if (error) return path + ": " + error.message();
    form = fs::is_directory(status) ? package_form::directory : package_form::zip;
    return form == package_form::directory ? read_directory(path, files) : read_zip(path, files, zip_directories);
}

}  // namespace organiser
