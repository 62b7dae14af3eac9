#include "package/cleanup_on_signal.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace organiser {

namespace {

constexpr int SLOTS = 4;
constexpr int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

// Written before `active` is set and read only when it is: the handler never sees a
// path half-copied.
char paths[SLOTS][PATH_MAX];
volatile sig_atomic_t active[SLOTS];
volatile sig_atomic_t child_group = 0;
bool installed = false;
sigset_t held_from;

// The kernel's directory records, read with the system call itself (readdir is not
// async-signal-safe).
struct dirent_record {
    ino64_t inode;
    off64_t next;
    unsigned short length;
    unsigned char type;
    char name[1];
};

bool is_dot(const char* name) { return name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0)); }

// Removes `name` in `dir` and all below it; never follows a symbolic link (unlinkat
// removes the link itself). Bounded in depth so that the handler's stack is.
void remove_tree_at(int dir, const char* name, int depth) {
    if (::unlinkat(dir, name, 0) == 0 || (errno != EISDIR && errno != EPERM)) return;
    const int fd = ::openat(dir, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    if (depth < 16) {
        // Read from the start again after each batch of removals: a directory's offsets
        // may move as entries go.
        for (bool removed = true; removed;) {
            removed = false;
            ::lseek(fd, 0, SEEK_SET);
            alignas(8) char records[2048];
            for (long n; (n = ::syscall(SYS_getdents64, fd, records, sizeof records)) > 0;) {
                for (long at = 0; at < n;) {
                    const auto* d = reinterpret_cast<const dirent_record*>(records + at);
                    at += d->length;
                    if (is_dot(d->name)) continue;
                    remove_tree_at(fd, d->name, depth + 1);
                    removed = true;
                }
            }
        }
    }
    ::close(fd);
    ::unlinkat(dir, name, AT_REMOVEDIR);
}

void on_signal(int sig) {
    const int saved = errno;
    if (child_group > 0) ::kill(-pid_t(child_group), SIGKILL);
    for (int k = 0; k < SLOTS; ++k)
        if (active[k]) remove_tree_at(AT_FDCWD, paths[k], 0);
    errno = saved;
    ::signal(sig, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, sig);
    ::sigprocmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(sig);
}

void install() {
    if (installed) return;
    installed = true;
    for (const int sig : SIGNALS) {
        struct sigaction previous {};
        ::sigaction(sig, nullptr, &previous);
        if (previous.sa_handler == SIG_IGN) continue;  // as nohup or a background shell left it
        struct sigaction action {};
        action.sa_handler = on_signal;
        sigemptyset(&action.sa_mask);
        for (const int other : SIGNALS) sigaddset(&action.sa_mask, other);  // one cleanup at a time
        ::sigaction(sig, &action, nullptr);
    }
}

sigset_t cleanup_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int sig : SIGNALS) sigaddset(&set, sig);
    return set;
}

}  // namespace

int remove_on_signal(const std::string& path) {
    install();
    if (path.size() >= PATH_MAX) return -1;
    const sigset_t set = cleanup_signals();
    sigset_t before;
    ::sigprocmask(SIG_BLOCK, &set, &before);
    int handle = -1;
    for (int k = 0; k < SLOTS && handle < 0; ++k) {
        if (active[k]) continue;
        std::memcpy(paths[k], path.c_str(), path.size() + 1);
        active[k] = 1;
        handle = k;
    }
    ::sigprocmask(SIG_SETMASK, &before, nullptr);
    return handle;
}

void forget_on_signal(int handle) {
    if (handle >= 0 && handle < SLOTS) active[handle] = 0;
}

void kill_on_signal(pid_t group) {
    install();
    child_group = group;
}

void hold_signals() {
    const sigset_t set = cleanup_signals();
    ::sigprocmask(SIG_BLOCK, &set, &held_from);
}

void release_signals() { ::sigprocmask(SIG_SETMASK, &held_from, nullptr); }

void restore_signal_mask_in_child() { ::sigprocmask(SIG_SETMASK, &held_from, nullptr); }

}  // namespace organiser
