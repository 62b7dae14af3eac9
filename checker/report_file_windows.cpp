// The report file on Windows: CreateFileA and WriteFile, the file judged by its
// handle before anything is written.

#include "report_file.h"

#include <windows.h>

namespace checker {

namespace {

bool write_all(HANDLE file, const std::string& content) {
    for (std::size_t done = 0; done < content.size();) {
        const DWORD chunk = content.size() - done < (DWORD{1} << 30) ? DWORD(content.size() - done) : DWORD{1} << 30;
        DWORD n = 0;
        if (!WriteFile(file, content.data() + done, chunk, &n, nullptr) || n == 0) return false;
        done += n;
    }
    return true;
}

}  // namespace

bool write_report_file(const std::string& path, const std::string& content) {
    // A symbolic link or junction in the last component opens as itself
    // (FILE_FLAG_OPEN_REPARSE_POINT) and is refused; a directory does not open for
    // writing; a device (NUL, CON, a port) or a pipe is no disk file, and a busy pipe
    // fails at once rather than waiting. A new file is made, an existing one truncated
    // only once it is known to be a plain file.
    const HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    BY_HANDLE_FILE_INFORMATION info{};
    bool written = GetFileType(file) == FILE_TYPE_DISK && GetFileInformationByHandle(file, &info) &&
                   !(info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) &&
                   SetEndOfFile(file) && write_all(file, content);
    if (!CloseHandle(file)) written = false;
    return written;
}

}  // namespace checker
