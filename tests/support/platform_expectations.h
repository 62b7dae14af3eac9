#pragma once
// What the end-to-end tests expect that differs between the platforms: the error
// numbers of the solver's failed reads and writes (Linux's errno values, or on Windows
// the system's error codes, each for the same kind of failure), the null device, a
// directory named as a file, the separator of paths, names beyond ASCII, and the bytes of a text stream (the checker's standard streams), whose line
// end is CR LF on Windows.

#include <string>

#ifdef _WIN32
#include <winerror.h>
#else
#include <cerrno>
#endif

namespace solver::testing {

#ifdef _WIN32
inline constexpr int READ_OF_A_DIRECTORY = ERROR_INVALID_FUNCTION;  // 1
inline constexpr int STREAM_NOT_OPEN = ERROR_INVALID_HANDLE;        // 6
inline constexpr int DEVICE_FULL = ERROR_DISK_FULL;                 // 112
inline constexpr int PIPE_WITHOUT_READER = ERROR_NO_DATA;           // 232, "the pipe is being closed"
inline constexpr int TERMINAL_NOT_WRITABLE = ERROR_ACCESS_DENIED;   // 5
#else
inline constexpr int READ_OF_A_DIRECTORY = EISDIR;
inline constexpr int STREAM_NOT_OPEN = EBADF;
inline constexpr int DEVICE_FULL = ENOSPC;
inline constexpr int PIPE_WITHOUT_READER = EPIPE;
inline constexpr int TERMINAL_NOT_WRITABLE = EBADF;  // a terminal opened for reading only
#endif

// The character device that takes every write and delivers nothing.
#ifdef _WIN32
inline constexpr const char* NULL_DEVICE = "NUL";
#else
inline constexpr const char* NULL_DEVICE = "/dev/null";
#endif

// A directory named as a file: POSIX opens it, and its first read fails; Windows
// cannot open it at all. The verdicts' words for it.
// And what the C library's strerror says of a failed read of a directory given as
// standard input (the Windows run-time's read of it fails with EINVAL).
#ifdef _WIN32
inline constexpr bool DIRECTORY_OPENS_AS_A_FILE = false;
inline constexpr const char* DIRECTORY_AS_A_FILE = "Cannot open ";
inline constexpr const char* DIRECTORY_READ_ERROR = "Invalid argument";
#else
inline constexpr bool DIRECTORY_OPENS_AS_A_FILE = true;
inline constexpr const char* DIRECTORY_AS_A_FILE = "Cannot read ";
inline constexpr const char* DIRECTORY_READ_ERROR = "Is a directory";
#endif

// The separator that the platform puts between a directory and a name it appends.
#ifdef _WIN32
inline constexpr const char* PREFERRED_SEPARATOR = "\\";
#else
inline constexpr const char* PREFERRED_SEPARATOR = "/";
#endif

// Bytes beyond ASCII in a name on the command line: POSIX passes them as they are. A
// Windows command line is UTF-16, and the C run-time makes the narrow arguments of it
// in the system's code page: no such bytes come through as they were, and the tests
// there leave them out.
inline std::string beyond_ascii(const std::string& bytes) {
#ifdef _WIN32
    (void)bytes;
    return "";
#else
    return bytes;
#endif
}

// The bytes that a text stream writes for `text`.
inline std::string text_stream(const std::string& text) {
#ifdef _WIN32
    std::string bytes;
    for (const char c : text) {
        if (c == '\n') bytes += '\r';
        bytes += c;
    }
    return bytes;
#else
    return text;
#endif
}

}  // namespace solver::testing
