/*
 * Starts a program in a forked child whose descriptors 0, 1 and 2 are wired to files, pipes or a
 * pseudo-terminal, and gathers its output, ending and peak memory. The parent makes every
 * descriptor before the fork, then closes its copies of the child's ends, since end of file and
 * broken pipes depend on who still holds them. One loop then interrupts, reads and reaps without
 * blocking for long, while a separate thread feeds generated input. Failures in the parent throw;
 * those in the child show only as exit status 126 or 127.
 */
#include "run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <stdexcept>
#include <thread>

#include "emulator.h"
#include "generated_input.h"

namespace solver::testing {

namespace {

// Reads errno, so it must be called straight after the call that failed.
void fail(const char* what) { throw std::runtime_error(std::string(what) + ": " + std::strerror(errno)); }

}  // namespace

run_result run_program(const std::string& program, const run_options& options) {
    // This holds for the whole test process and outlasts the call. Ignored signals also stay
    // ignored through execve, hence the resets in the child.
    signal(SIGPIPE, SIG_IGN);  // a reader that has gone is the writer thread's business
    const std::string input_file =
        options.input == stdin_kind::bytes ? temporary_file_with(options.input_bytes) : std::string();

    int out[2] = {-1, -1};  // [read end, write end] of the child's standard output
    const bool terminal =
        options.output == stdout_kind::pseudo_terminal || options.output == stdout_kind::read_only_terminal;
    if (terminal) {
        // The master side takes the place of a pipe's read end and the slave side that of its
        // write end, so the code below treats both alike.
        out[0] = posix_openpt(O_RDWR | O_NOCTTY);
        if (out[0] < 0 || grantpt(out[0]) != 0 || unlockpt(out[0]) != 0) fail("posix_openpt");
        out[1] = open(ptsname(out[0]), (options.output == stdout_kind::pseudo_terminal ? O_RDWR : O_RDONLY) | O_NOCTTY);
        if (out[1] < 0) fail("open pts");
        termios raw{};
        tcgetattr(out[1], &raw);
        cfmakeraw(&raw);  // no translation of the bytes written
        tcsetattr(out[1], TCSANOW, &raw);
    } else if (options.output != stdout_kind::path && options.output != stdout_kind::closed) {
        if (pipe(out) != 0) fail("pipe");
        if (options.output == stdout_kind::closed_pipe) {
            close(out[0]);
            out[0] = -1;
        }
    }

    int err[2] = {-1, -1};  // [read end, write end] of the child's standard error
    if (options.errors != stderr_kind::inherit) {
        if (pipe(err) != 0) fail("pipe");
        if (options.errors == stderr_kind::closed_pipe) {
            close(err[0]);
            err[0] = -1;
        }
    }

    int silent[2] = {-1, -1};  // the silent or the generated pipe
    const bool piped = options.input == stdin_kind::silent_pipe || options.input == stdin_kind::generated_pipe;
    if (piped && pipe(silent) != 0) fail("pipe");

    // Under an emulator the program is its argument: the host cannot run it itself.
    std::vector<std::string> argv_strings;
    for (const char* const* word = EMULATOR_ARGV; *word; ++word) argv_strings.emplace_back(*word);
    argv_strings.push_back(program);
    argv_strings.insert(argv_strings.end(), options.arguments.begin(), options.arguments.end());
    // These pointers point into the strings above, which must not change or grow until execve.
    std::vector<char*> argv, envp;
    for (auto& s : argv_strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    std::vector<std::string> env_strings = options.environment;
    for (auto& s : env_strings) envp.push_back(s.data());
    envp.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) fail("fork");
    if (child == 0) {
        // The child starts with the default actions, as a judging system starts it.
        signal(SIGPIPE, SIG_DFL);
        signal(SIGINT, SIG_DFL);
        signal(SIGXFSZ, SIG_DFL);
        if (options.file_size_limit >= 0) {
            // Soft and hard limit are the same, so an unprivileged child cannot raise it again.
            const rlimit limit{rlim_t(options.file_size_limit), rlim_t(options.file_size_limit)};
            // _exit leaves without running the exit handlers or flushing the stdio buffers copied
            // from the parent.
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
        }
        if (options.input == stdin_kind::closed) {
            close(0);
        } else if (piped) {
            dup2(silent[0], 0);
            close(silent[0]);
            // If the child kept this write end, it would never see the end of its own input.
            close(silent[1]);
        } else {
            const int in = open(options.input == stdin_kind::bytes ? input_file.c_str() : options.input_path.c_str(),
                                O_RDONLY);
            if (in < 0 || dup2(in, 0) < 0) _exit(126);
            close(in);
        }
        if (options.output == stdout_kind::closed) {
            close(1);
        } else if (options.output == stdout_kind::path) {
            const int o = open(options.output_path.c_str(), O_WRONLY);
            if (o < 0 || dup2(o, 1) < 0) _exit(126);
            close(o);
        } else {
            dup2(out[1], 1);
            close(out[1]);
            if (out[0] >= 0) close(out[0]);
        }
        if (err[1] >= 0) {
            dup2(err[1], 2);
            close(err[1]);
            if (err[0] >= 0) close(err[0]);
        }
        // No PATH search takes place: argv[0] must be a usable path.
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }

    // While the parent held a write end, reading the output would never reach end of file.
    if (out[1] >= 0) close(out[1]);
    if (err[1] >= 0) close(err[1]);
    // With the parent's copy gone, the child's end lets the writer's blocked write fail instead of
    // hanging the join below.
    if (silent[0] >= 0) close(silent[0]);
    std::thread writer;
    if (options.input == stdin_kind::generated_pipe) {
        // A thread of its own, because a child that fills its output pipe while input is still
        // being sent would otherwise deadlock with the parent. The captured reference to options
        // stays valid, as the thread is joined before the return.
        writer = std::thread([&options, fd = silent[1]] {
            auto put = [fd](const std::string& s) {
                for (size_t done = 0; done < s.size();) {
                    const ssize_t n = write(fd, s.data() + done, s.size() - done);
                    if (n <= 0) return false;  // the reader has gone
                    done += size_t(n);
                }
                return true;
            };
            send_generated_input(options, put);
            close(fd);
        });
        // The writer now owns the descriptor; -1 prevents a second close at the end.
        silent[1] = -1;
    }
    run_result result;
    const auto start = std::chrono::steady_clock::now();
    bool interrupted = options.interrupt_after_ms < 0;
    int status = 0;
    for (;;) {
        if (!interrupted) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            if (waited.count() >= options.interrupt_after_ms) {
                kill(child, SIGINT);
                interrupted = true;
            }
        }
        pollfd p[2];
        nfds_t watched = 0;
        if (out[0] >= 0) p[watched++] = {out[0], POLLIN, 0};
        if (err[0] >= 0) p[watched++] = {err[0], POLLIN, 0};
        if (watched > 0) {
            // The 10 ms limit keeps the interrupt and the child's end from waiting on a quiet
            // stream.
            if (poll(p, watched, 10) > 0) {
                bool got = false;
                for (nfds_t i = 0; i < watched; ++i) {
                    if (p[i].revents == 0) continue;
                    const bool is_out = p[i].fd == out[0];
                    char buffer[4096];
                    const ssize_t n = read(p[i].fd, buffer, sizeof buffer);
                    if (n > 0) {
                        (is_out ? result.output : result.errors).append(buffer, size_t(n));
                        got = true;
                    } else if (!is_out || !terminal || n == 0) {
                        // End of file or an error retires a stream. A failed read of a terminal
                        // does not: Linux reports EIO there once no slave side is open, and the
                        // loop goes on to wait4.
                        close(p[i].fd);
                        (is_out ? out[0] : err[0]) = -1;
                    }
                }
                // As long as data arrives, reading goes first and the child is not yet reaped.
                if (got) continue;
            }
        } else {
            usleep(2000);
        }
        rusage usage{};
        // wait4 gives the usage of this one child, where RUSAGE_CHILDREN would mix in earlier
        // ones.
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) {
            result.peak_rss_kib = usage.ru_maxrss;
            break;
        }
    }
    // What the child wrote last may still wait in the pipe or terminal.
    if (out[0] >= 0) {
        char buffer[4096];
        // A process the child left behind may still hold the write end; a blocking read would then
        // wait for it.
        fcntl(out[0], F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, size_t(n));
        close(out[0]);
    }
    if (err[0] >= 0) {
        char buffer[4096];
        fcntl(err[0], F_SETFL, O_NONBLOCK);
        for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) result.errors.append(buffer, size_t(n));
        close(err[0]);
    }
    if (silent[1] >= 0) close(silent[1]);
    if (writer.joinable()) writer.join();
    if (!input_file.empty()) unlink(input_file.c_str());
    // After a signal exit_status keeps its -1; after a normal exit signal stays 0.
    if (WIFEXITED(status)) result.exit_status = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
    return result;
}

std::string temporary_file_with(const std::string& bytes) {
    // A writable array, since mkstemp replaces the X's in place.
    char name[] = "/tmp/solver-test-file-XXXXXX";
    const int fd = mkstemp(name);
    if (fd < 0) fail("mkstemp");
    for (size_t done = 0; done < bytes.size();) {
        // A write may take only part: if 4096 of 10000 bytes go out, the next round asks for the
        // remaining 5904.
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) fail("write");
        done += size_t(n);
    }
    close(fd);
    return name;
}

std::string make_scratch_directory() {
    char name[] = "/tmp/judge-test-XXXXXX";
    if (!mkdtemp(name)) fail("mkdtemp");
    return name;
}

}  // namespace solver::testing
