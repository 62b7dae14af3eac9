#include "verify/program_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <csignal>
#include <cstring>
#include <fstream>

#include "package/cleanup_on_signal.h"
#include "validate/decimal.h"

namespace organiser {

namespace {

constexpr size_t OUTPUT_KEPT = 4096;

std::string start_of(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::string text(OUTPUT_KEPT, '\0');
    in.read(text.data(), std::streamsize(text.size()));
    text.resize(size_t(in.gcount()));
    return text;
}

// In the child, between fork and exec: only calls that are safe there.
[[noreturn]] void become(const std::vector<char*>& argv, int input, int output, int errors, int report) {
    ::setpgid(0, 0);  // a group of its own, which is killed whole
    ::signal(SIGXFSZ, SIG_DFL);  // as a judge runs it, whatever verify takes (async-signal-safe)
    restore_signal_mask_in_child();
    if (::dup2(input, 0) < 0 || ::dup2(output, 1) < 0 || ::dup2(errors, 2) < 0) {
        const int e = errno;
        (void)!::write(report, &e, sizeof e);
        ::_exit(127);
    }
    const rlimit cpu{PROGRAM_CPU_SECONDS, PROGRAM_CPU_SECONDS};
    ::setrlimit(RLIMIT_CPU, &cpu);
    ::execv(argv[0], argv.data());
    const int e = errno;
    (void)!::write(report, &e, sizeof e);
    ::_exit(127);
}

// Reaps the child into `status`; false when it was still running at the bound and
// was killed. Either way its whole group is killed first, so that nothing it started
// outlives the run (the group's id stays reserved until the child is reaped). The
// wait is on a pidfd where the kernel has them, else on short sleeps.
bool wait_within(pid_t child, double seconds, int& status) {
    using clock = std::chrono::steady_clock;
    const clock::time_point deadline =
        clock::now() + std::chrono::duration_cast<clock::duration>(std::chrono::duration<double>(seconds));
    const int pidfd = int(::syscall(SYS_pidfd_open, child, 0));
    bool ended = false;
    for (;;) {
        siginfo_t info{};
        // WNOWAIT: the child stays a zombie, its group's id reserved, until reaped below.
        if (::waitid(P_PID, id_t(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child) {
            ended = true;
            break;
        }
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock::now()).count();
        if (left <= 0) break;
        if (pidfd >= 0) {
            pollfd p{pidfd, POLLIN, 0};
            ::poll(&p, 1, int(std::min<long long>(left, 1000)));
        } else {
            const timespec pause{0, 2'000'000};
            ::nanosleep(&pause, nullptr);
        }
    }
    if (pidfd >= 0) ::close(pidfd);
    ::kill(-child, SIGKILL);
    kill_on_signal(0);  // before the reaping frees the group's id for another process
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
    return ended;
}

}  // namespace

double wall_limit_for(const std::string& seconds) {
    decimal d;
    if (!is_positive_decimal_text(seconds) || !parse_decimal(seconds, d)) return PROGRAM_WALL_SECONDS;
    const double limit = std::strtod(seconds.c_str(), nullptr) * WALL_LIMIT_MULTIPLE;
    return std::min(std::max(limit, WALL_LIMIT_FLOOR), 24 * 3600.0);
}

program_outcome run_program(const std::vector<std::string>& argv, const std::string& input_path,
                            const std::string& output_path, const std::string& errors_path, double wall_seconds) {
    program_outcome outcome{false, -1, 0, "", "", ""};
    const int input = ::open(input_path.c_str(), O_RDONLY | O_CLOEXEC);
    const int output = ::open(output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int errors = ::open(errors_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    int report[2] = {-1, -1};  // the child's errno when exec fails; closed by a successful exec
    if (input < 0 || output < 0 || errors < 0 || ::pipe2(report, O_CLOEXEC) != 0) {
        outcome.failure = std::strerror(errno);
    } else {
        std::vector<char*> args;
        for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
        args.push_back(nullptr);
        hold_signals();  // the child is registered to be killed before a signal can end verify
        const pid_t child = ::fork();
        if (child == 0) become(args, input, output, errors, report[1]);
        if (child > 0) {
            ::setpgid(child, child);  // (as the child does: whichever comes first)
            kill_on_signal(child);
        }
        const int fork_errno = errno;
        release_signals();
        if (child < 0) {
            outcome.failure = std::strerror(fork_errno);
        } else {
            ::close(report[1]);
            report[1] = -1;
            int child_errno = 0;
            ssize_t got;
            while ((got = ::read(report[0], &child_errno, sizeof child_errno)) < 0 && errno == EINTR) {}
            int status = 0;
            outcome.timed_out = !wait_within(child, wall_seconds, status);
            outcome.wall_seconds = wall_seconds;
            if (got == sizeof child_errno) {
                outcome.failure = std::strerror(child_errno);
            } else {
                outcome.started = true;
                outcome.exit_status = WIFEXITED(status) && !outcome.timed_out ? WEXITSTATUS(status) : -1;
                outcome.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
            }
        }
    }
    for (const int fd : {input, output, errors, report[0], report[1]})
        if (fd >= 0) ::close(fd);
    if (outcome.started) {
        outcome.output = start_of(output_path);
        outcome.errors = start_of(errors_path);
    }
    return outcome;
}

}  // namespace organiser
