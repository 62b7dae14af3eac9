// The standard streams on Windows: ReadFile and WriteFile on the standard handles, with
// the system's error codes (GetLastError) as the error numbers.
//
// Win32 handles rather than the C run-time's _read and _write, for three reasons. The
// run-time's descriptors are in text mode unless told otherwise, and a text-mode
// stream turns LF into CR LF and stops at the byte 1Ah: a handle is bytes as they
// are, with no mode to forget. The run-time folds the system's codes into its few
// errno values (a full disk and a closed pipe keep a number each, a device fault does
// not): the system's own codes are the platform's error numbers, as a failed read or
// write reports them. And the interrupt is handled on a thread of its own, which must
// write the buffer while the main thread may be inside a write: _write takes a lock of
// the run-time for its descriptor, a handle takes none.

#include "standard_io.h"

#include <windows.h>

#include "process_signals.h"
#include "windows_error_numbers.h"

namespace solver {

static_assert(WINDOWS_FIRST_DEVICE_FAULT == ERROR_WRITE_PROTECT && WINDOWS_LAST_DEVICE_FAULT == ERROR_GEN_FAILURE &&
              WINDOWS_IO_DEVICE_ERROR == ERROR_IO_DEVICE);

namespace {

int failure(DWORD code) { return -int(windows_error_number(code)); }

}  // namespace

int read_standard_input(uint8_t* into, int capacity) {
    DWORD n = 0;
    SetLastError(ERROR_SUCCESS);
    const bool done = ReadFile(GetStdHandle(STD_INPUT_HANDLE), into, DWORD(capacity), &n, nullptr);
    const DWORD code = GetLastError();
    // Ctrl-C ends a read of the console at once, with nothing read, while the interrupt
    // runs on a thread of its own: no end of input, but the end of the run, which the
    // interrupt makes. Should it not come, the read has failed.
    if (n == 0 && code == ERROR_OPERATION_ABORTED) {
        await_interrupt();
        return failure(code);
    }
    if (done) return int(n);
    switch (code) {
        case ERROR_BROKEN_PIPE: return 0;     // the pipe's writer has gone: the end of input
        case ERROR_MORE_DATA: return int(n);  // a message pipe's message goes on in the next read
        default: return failure(code);
    }
}

int write_standard_output(const uint8_t* bytes, size_t size) {
    const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    while (size > 0) {
        const DWORD chunk = size < (DWORD{1} << 30) ? DWORD(size) : DWORD{1} << 30;
        DWORD n = 0;
        if (!WriteFile(out, bytes, chunk, &n, nullptr)) return failure(GetLastError());
        if (n == 0) return failure(ERROR_IO_DEVICE);  // no progress: never loop forever
        bytes += n;
        size -= n;
    }
    return 0;
}

// A console, NUL and the other devices of the system are character devices; a pipe
// and a disk file are not. A handle of no known type (standard output not open) cannot
// tell: the stream then hands over at the line end, so that a failure shows at once.
bool standard_output_is_character_device() {
    const DWORD type = GetFileType(GetStdHandle(STD_OUTPUT_HANDLE));
    return type == FILE_TYPE_CHAR || type == FILE_TYPE_UNKNOWN;
}

}  // namespace solver
