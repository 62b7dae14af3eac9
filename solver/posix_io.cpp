/*
 * Wraps read and write on a descriptor, retrying interrupted calls and turning errno into a
 * negative result.
 */
#include "posix_io.h"

#include <cerrno>
#include <unistd.h>

namespace solver {

int read_once(int fd, uint8_t* into, int capacity) {
    for (;;) {
        const ssize_t n = ::read(fd, into, static_cast<size_t>(capacity));
        if (n >= 0) return static_cast<int>(n);
        if (errno != EINTR) return -errno;
    }
}

int write_all(int fd, const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -errno;
        }
        if (n == 0) return -EIO;  // no progress: never loop forever
        // A short write is resumed: if 4 of 10 bytes are taken, the next call gets the remaining
        // 6.
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

}  // namespace solver
