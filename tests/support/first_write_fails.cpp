// Preloaded into a run of the solver (LD_PRELOAD): standard output whose first write
// fails with EIO, as a device that faults once, and whose later writes are the real
// ones, so that the report of the failure gets through.

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>

extern "C" ssize_t write(int fd, const void* bytes, size_t size) {
    using write_function = ssize_t (*)(int, const void*, size_t);
    static const auto real_write = reinterpret_cast<write_function>(dlsym(RTLD_NEXT, "write"));
    static bool failed_once = false;
    if (fd == 1 && !failed_once) {
        failed_once = true;
        errno = EIO;
        return -1;
    }
    return real_write(fd, bytes, size);
}
