#include "package/package_io.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include "package/cleanup_on_signal.h"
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

std::string write_directory(const package_files& files, const fs::path& root) {
    for (const package_file& f : files) {
        const fs::path path = root / f.path;
        std::error_code error;
        fs::create_directories(path.parent_path(), error);
        if (error) return path.parent_path().string() + ": " + error.message();
        if (std::string why = write_file(path.string(), f.bytes, f.mode, false); !why.empty()) return why;
    }
    return "";
}

// The temporary sibling of `path`: a hidden directory beside it, made by the system so
// that no other run can take it, and removed if a signal ends the process. A
// directory package is built in it and renamed into place; a zip is written inside
// it, where libzip's own temporary goes too, and the zip renamed into place.
std::string make_temporary(const fs::path& path, std::string& temporary, int& handle) {
    const fs::path parent = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    std::string name = ".";  // (appended piece by piece: g++ 12 warns falsely about "." + string)
    name += path.filename().string();
    name += ".partial-XXXXXX";
    std::string pattern = (parent / name).string();
    hold_signals();  // made and registered together
    const bool made = ::mkdtemp(pattern.data()) != nullptr;
    const int made_errno = errno;
    if (made) handle = remove_on_signal(pattern);
    release_signals();
    if (!made) {
        errno = made_errno;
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
    // Every file and its size first: the package within the cap of an archive's,
    // judged before a byte is read (a sparse file reads as all its length).
    struct found {
        fs::path path;
        std::string relative;
        uint32_t mode;
    };
    std::vector<found> found_files;
    std::error_code error;
    fs::recursive_directory_iterator it(root, error), end;
    uint64_t total = 0;
    for (; !error && it != end; it.increment(error)) {
        const fs::file_status status = it->symlink_status(error);
        if (error) break;
        if (fs::is_directory(status)) continue;
        const std::string relative = it->path().lexically_relative(root).generic_string();
        if (!fs::is_regular_file(status)) return it->path().string() + ": not a regular file; a package holds regular files";
        const uintmax_t size = it->file_size(error);
        if (error) break;
        total += std::min<uintmax_t>(size, MAX_ARCHIVE_SIZE + 1);
        if (total > MAX_ARCHIVE_SIZE)
            return root.string() + ": its files hold more than a package can (" + std::to_string(MAX_ARCHIVE_SIZE) +
                   " bytes) from " + relative + " on; nothing is read";
        found_files.push_back({it->path(), relative, uint32_t(status.permissions()) & 07777});
    }
    if (error) return root.string() + ": " + error.message();
    for (const found& f : found_files) {
        std::string bytes;
        if (std::string why = read_file(f.path.string(), bytes); !why.empty()) return why;
        files.push_back({f.relative, std::move(bytes), f.mode});
    }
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

std::string write_file(const std::string& path, std::string_view bytes, uint32_t mode, bool replace) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (replace ? O_TRUNC : O_EXCL), 0600);
    if (fd < 0) return system_error(path);
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            const std::string why = system_error(path);
            ::close(fd);
            return why;
        }
        done += size_t(n);
    }
    // The package's own modes, not the umask's: a judging system runs the programs as
    // another user.
    if (::fchmod(fd, mode & 07777) != 0) {
        const std::string why = system_error(path);
        ::close(fd);
        return why;
    }
    if (::close(fd) != 0) return system_error(path);
    return "";
}

std::string read_file_start(const std::string& path, std::string& bytes, uint64_t limit, bool whole) {
    // O_NONBLOCK: a FIFO without a writer must not hold the command up; only a regular
    // file is read, once fstat has said that it is one.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return system_error(path);
    struct stat st;
    std::string why;
    if (::fstat(fd, &st) != 0) {
        why = system_error(path);
    } else if (!S_ISREG(st.st_mode)) {
        why = path + ": not a regular file (a FIFO, a device or a directory); give a file";
    } else if (whole && uint64_t(st.st_size) > limit) {
        why = path + ": larger than a package's files can be";
    } else {
        bytes.assign(size_t(std::min<uint64_t>(uint64_t(st.st_size), limit)), '\0');
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += size_t(n);
        }
        if (done != bytes.size()) why = path + ": cannot be read";
    }
    ::close(fd);
    return why;
}

std::string read_file(const std::string& path, std::string& bytes) {
    return read_file_start(path, bytes, MAX_ENTRY_SIZE, true);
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
    int handle = -1;
    if (std::string why = make_temporary(fs::path(path), temporary, handle); !why.empty()) return why;

    const std::string inside = temporary + "/" + fs::path(path).filename().string();
    const std::string made = form == package_form::zip ? inside : temporary;
    std::string why = form == package_form::zip ? write_zip(files, inside) : write_directory(files, temporary);
    if (why.empty() && ::chmod(made.c_str(), default_mode(form == package_form::zip ? 0666 : 0777)) != 0)
        why = system_error(made);
    if (why.empty()) why = rename_into_place(made, path);
    if (!why.empty() || form == package_form::zip) {
        std::error_code ignored;
        fs::remove_all(temporary, ignored);
    }
    forget_on_signal(handle);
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
