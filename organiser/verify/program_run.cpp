#include "verify/program_run.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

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

}  // namespace

program_outcome run_program(const std::vector<std::string>& argv, const std::string& input_path,
                            const std::string& output_path, const std::string& errors_path) {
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
        const pid_t child = ::fork();
        if (child == 0) become(args, input, output, errors, report[1]);
        if (child < 0) {
            outcome.failure = std::strerror(errno);
        } else {
            ::close(report[1]);
            report[1] = -1;
            int child_errno = 0;
            ssize_t got;
            while ((got = ::read(report[0], &child_errno, sizeof child_errno)) < 0 && errno == EINTR) {}
            int status = 0;
            while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {}
            if (got == sizeof child_errno) {
                outcome.failure = std::strerror(child_errno);
            } else {
                outcome.started = true;
                outcome.exit_status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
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
