// The standard streams on POSIX: read(2) and write(2) on descriptors 0 and 1, with
// Linux's errno values as the error numbers.

#include "standard_io.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace solver {

int read_standard_input(uint8_t* into, int capacity) {
    for (;;) {
        const ssize_t n = ::read(0, into, static_cast<size_t>(capacity));
        if (n >= 0) return static_cast<int>(n);
        if (errno != EINTR) return -errno;
    }
}

int write_standard_output(const uint8_t* bytes, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(1, bytes, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -errno;
        }
        if (n == 0) return -EIO;  // no progress: never loop forever
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

bool standard_output_is_character_device() {
    struct stat st;
    return fstat(1, &st) != 0 || S_ISCHR(st.st_mode);
}

}  // namespace solver
