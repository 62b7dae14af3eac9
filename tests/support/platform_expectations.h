#pragma once
// What the end-to-end tests expect that differs between the platforms, in one table
// per platform: the error numbers of the solver's failed reads and writes (Linux's
// errno values, or on Windows the system's error codes, each for the same kind of
// failure), the null device, a directory named as a file, the separator of paths, and
// what a name beyond ASCII and a text stream become.

#include <string>

#ifdef _WIN32
#include <winerror.h>
#else
#include <cerrno>
#endif

namespace solver::testing {

#ifdef _WIN32
inline constexpr bool WINDOWS = true;
inline constexpr int READ_OF_A_DIRECTORY = ERROR_INVALID_FUNCTION;  // 1
inline constexpr int STREAM_NOT_OPEN = ERROR_INVALID_HANDLE;        // 6
inline constexpr int DEVICE_FULL = ERROR_DISK_FULL;                 // 112
inline constexpr int PIPE_WITHOUT_READER = ERROR_NO_DATA;           // 232, "the pipe is being closed"
inline constexpr int TERMINAL_NOT_WRITABLE = ERROR_ACCESS_DENIED;   // 5
inline constexpr const char* NULL_DEVICE = "NUL";
inline constexpr const char* PREFERRED_SEPARATOR = "\\";
#else
inline constexpr bool WINDOWS = false;
inline constexpr int READ_OF_A_DIRECTORY = EISDIR;
inline constexpr int STREAM_NOT_OPEN = EBADF;
inline constexpr int DEVICE_FULL = ENOSPC;
inline constexpr int PIPE_WITHOUT_READER = EPIPE;
inline constexpr int TERMINAL_NOT_WRITABLE = EBADF;  // a terminal opened for reading only
inline constexpr const char* NULL_DEVICE = "/dev/null";
inline constexpr const char* PREFERRED_SEPARATOR = "/";
#endif

// A directory named as a file: POSIX opens it, and its first read fails; Windows
// cannot open it at all. The verdicts' words for it, and what the C library's
// strerror says of a failed read of one given as standard input (the Windows
// run-time's read of it fails with EINVAL).
inline constexpr bool DIRECTORY_OPENS_AS_A_FILE = !WINDOWS;
inline constexpr const char* DIRECTORY_AS_A_FILE = WINDOWS ? "Cannot open " : "Cannot read ";
inline constexpr const char* DIRECTORY_READ_ERROR = WINDOWS ? "Invalid argument" : "Is a directory";

// Bytes beyond ASCII in a name on the command line: POSIX passes them as they are. A
// Windows command line is UTF-16, and the C run-time makes the narrow arguments of it
// in the system's code page: no such bytes come through as they were, and the tests
// there leave them out.
inline std::string beyond_ascii(const std::string& bytes) { return WINDOWS ? "" : bytes; }

// The bytes that a text stream writes for `text`: on Windows each LF as CR LF.
inline std::string text_stream(const std::string& text) {
    std::string bytes;
    for (const char c : text) {
        if (WINDOWS && c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
}

}  // namespace solver::testing
