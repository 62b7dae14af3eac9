// The Windows runner: CreateProcessW with the child's standard handles made here.
// Each kind of stream is the Windows counterpart of the POSIX runner's: a file, a
// pipe, a pipe whose reader has gone, no handle at all for a closed stream, and a
// console screen buffer for a terminal. The interrupt is Ctrl-C on a console that the
// runner shares with the child.

#include "run_program.h"

#include <io.h>
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "generated_input.h"

namespace solver::testing {

namespace {

[[noreturn]] void fail(const char* what) {
    throw std::runtime_error(std::string(what) + ": Windows error " + std::to_string(GetLastError()));
}

std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring w(size_t(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), w.data(), n);
    return w;
}

std::string utf8(const std::wstring& w) {
    if (w.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), nullptr, 0, nullptr, nullptr);
    std::string s(size_t(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, w.data(), int(w.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// One argument as the C run-time splits a command line back into its argv: quoted
// when it holds a blank or a quote (or is empty); inside the quotes a run of
// backslashes is doubled where a quote or the closing quote follows it, so that
// "fb\" arrives as fb\ and not as fb".
std::wstring quoted(const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) return argument;
    std::wstring q = L"\"";
    size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        q.append(c == L'"' ? 2 * backslashes + 1 : backslashes, L'\\');
        backslashes = 0;
        q.push_back(c);
    }
    q.append(2 * backslashes, L'\\');
    q.push_back(L'"');
    return q;
}

struct handle {
    HANDLE h = nullptr;
    handle() = default;
    explicit handle(HANDLE value) : h(value == INVALID_HANDLE_VALUE ? nullptr : value) {}
    handle(handle&& other) noexcept : h(other.h) { other.h = nullptr; }
    handle(const handle&) = delete;
    handle& operator=(const handle&) = delete;
    handle& operator=(handle&& other) noexcept {
        std::swap(h, other.h);
        return *this;
    }
    ~handle() { reset(); }
    void reset() {
        if (h) CloseHandle(h);
        h = nullptr;
    }
};

SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};

// A pipe whose `child_end` (0 read, 1 write) the child inherits and whose other end
// stays here only.
void make_pipe(handle& read_end, handle& write_end, int child_end) {
    HANDLE r, w;
    if (!CreatePipe(&r, &w, &inheritable, 0)) fail("CreatePipe");
    read_end.h = r;
    write_end.h = w;
    SetHandleInformation(child_end == 0 ? w : r, HANDLE_FLAG_INHERIT, 0);
}

handle open_inheritable(const std::string& path, DWORD access, DWORD disposition) {
    // Backup semantics let a directory be opened too, as a handle that reads fail on.
    handle h(CreateFileW(wide(path).c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                         &inheritable, disposition, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h.h) fail(("CreateFileW " + path).c_str());
    return h;
}

// Ctrl-C reaches every process of a console. The runner takes its own console once,
// which its children share, and lets Ctrl-C pass it by.
BOOL WINAPI ignore_interrupt(DWORD event) { return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT; }

void ensure_own_console() {
    static const bool done = [] {
        FreeConsole();
        if (!AllocConsole()) fail("AllocConsole");
        SetConsoleCtrlHandler(ignore_interrupt, TRUE);
        return true;
    }();
    (void)done;
}

// The text of a console screen buffer: its rows up to the cursor, without their
// trailing blanks, each ended by CR LF, the cursor's row only when it holds text.
std::string screen_text(HANDLE screen) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(screen, &info)) fail("GetConsoleScreenBufferInfo");
    std::string text;
    for (SHORT row = 0; row <= info.dwCursorPosition.Y; ++row) {
        std::wstring cells(size_t(info.dwSize.X), L' ');
        DWORD read = 0;
        if (!ReadConsoleOutputCharacterW(screen, cells.data(), DWORD(cells.size()), COORD{0, row}, &read))
            fail("ReadConsoleOutputCharacterW");
        cells.resize(read);
        cells.erase(cells.find_last_not_of(L' ') + 1);
        if (row == info.dwCursorPosition.Y && cells.empty()) break;
        text += utf8(cells) + "\r\n";
    }
    return text;
}

// Everything a pipe holds until its writers have gone.
void drain(HANDLE pipe, std::string& into) {
    char buffer[4096];
    DWORD n;
    while (ReadFile(pipe, buffer, sizeof buffer, &n, nullptr) && n > 0) into.append(buffer, n);
}

}  // namespace

run_result run_program(const std::string& program, const run_options& options) {
    if (options.file_size_limit >= 0) throw std::invalid_argument("Windows has no file-size limit of a process");
    const bool console = options.interrupt_after_ms >= 0 || options.output == stdout_kind::pseudo_terminal ||
                         options.output == stdout_kind::read_only_terminal;
    if (console) ensure_own_console();

    // The child's standard input.
    handle input, feed;  // feed: the runner's end of a pipe
    const std::string input_file =
        options.input == stdin_kind::bytes ? temporary_file_with(options.input_bytes) : std::string();
    switch (options.input) {
        case stdin_kind::bytes: input = open_inheritable(input_file, GENERIC_READ, OPEN_EXISTING); break;
        case stdin_kind::path: input = open_inheritable(options.input_path, GENERIC_READ, OPEN_EXISTING); break;
        case stdin_kind::closed: break;
        case stdin_kind::silent_pipe:
        case stdin_kind::generated_pipe: make_pipe(input, feed, 0); break;
    }

    // Its standard output.
    handle output, collect;  // collect: the runner's end of the output pipe
    switch (options.output) {
        case stdout_kind::pipe: make_pipe(collect, output, 1); break;
        case stdout_kind::closed_pipe: make_pipe(collect, output, 1); collect.reset(); break;
        case stdout_kind::path: output = open_inheritable(options.output_path, GENERIC_WRITE, OPEN_EXISTING); break;
        case stdout_kind::closed: break;
        case stdout_kind::pseudo_terminal:
        case stdout_kind::read_only_terminal: {
            // A screen buffer of its own, read back afterwards; a read-only handle to it
            // for a terminal that refuses the write.
            handle screen(CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                    nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr));
            if (!screen.h) fail("CreateConsoleScreenBuffer");
            HANDLE child;
            const DWORD access = options.output == stdout_kind::pseudo_terminal ? GENERIC_READ | GENERIC_WRITE
                                                                                 : GENERIC_READ;
            if (!DuplicateHandle(GetCurrentProcess(), screen.h, GetCurrentProcess(), &child, access, TRUE, 0))
                fail("DuplicateHandle");
            output.h = child;
            collect = std::move(screen);
            break;
        }
    }

    // Its standard error.
    handle errors, collect_errors;
    switch (options.errors) {
        case stderr_kind::inherit:  // the C run-time's, which a console taken later leaves as it was
            DuplicateHandle(GetCurrentProcess(), HANDLE(_get_osfhandle(2)), GetCurrentProcess(), &errors.h, 0, TRUE,
                            DUPLICATE_SAME_ACCESS);
            break;
        case stderr_kind::pipe: make_pipe(collect_errors, errors, 1); break;
        case stderr_kind::closed_pipe: make_pipe(collect_errors, errors, 1); collect_errors.reset(); break;
    }

    std::wstring command_line = quoted(wide(program));
    for (const std::string& a : options.arguments) command_line += L" " + quoted(wide(a));
    std::wstring environment;  // NAME=value\0 ... \0, empty when no entry at all
    for (const std::string& e : options.environment) environment += wide(e) + L'\0';
    environment += L'\0';
    if (options.environment.empty()) environment += L'\0';

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input.h;
    startup.hStdOutput = output.h;
    startup.hStdError = errors.h;
    // Wine, busy with many starts at once, now and then fails one with ERROR_INTERNAL_ERROR
    // before the child has run a single instruction of its own: such a start is made
    // again, a few times at most.
    PROCESS_INFORMATION child{};
    for (int attempt = 1;; ++attempt) {
        if (CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
                           environment.data(), nullptr, &startup, &child))
            break;
        if (GetLastError() != ERROR_INTERNAL_ERROR || attempt == 5) fail(("CreateProcessW " + program).c_str());
        Sleep(50);
    }
    CloseHandle(child.hThread);
    handle process(child.hProcess);
    input.reset();
    output.reset();
    errors.reset();

    std::thread writer;
    if (options.input == stdin_kind::generated_pipe) {
        writer = std::thread([&options, fd = feed.h] {
            auto put = [fd](const std::string& s) {
                for (size_t done = 0; done < s.size();) {
                    DWORD n;
                    if (!WriteFile(fd, s.data() + done, DWORD(s.size() - done), &n, nullptr)) return false;
                    done += n;
                }
                return true;
            };
            send_generated_input(options, put);
            CloseHandle(fd);
        });
        feed.h = nullptr;  // the writer closes it
    }

    run_result result;
    std::thread readers[2];
    const bool screen = options.output == stdout_kind::pseudo_terminal || options.output == stdout_kind::read_only_terminal;
    if (collect.h && !screen) readers[0] = std::thread(drain, collect.h, std::ref(result.output));
    if (collect_errors.h) readers[1] = std::thread(drain, collect_errors.h, std::ref(result.errors));

    // Wait, taking the peak working set as the child runs: Wine tells it only then.
    const ULONGLONG start = GetTickCount64();
    bool interrupted = options.interrupt_after_ms < 0;
    for (;;) {
        PROCESS_MEMORY_COUNTERS memory{};
        if (GetProcessMemoryInfo(process.h, &memory, sizeof memory))
            result.peak_rss_kib = std::max(result.peak_rss_kib, long(memory.PeakWorkingSetSize / 1024));
        if (!interrupted && GetTickCount64() - start >= ULONGLONG(options.interrupt_after_ms)) {
            GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
            interrupted = true;
        }
        if (WaitForSingleObject(process.h, 5) == WAIT_OBJECT_0) break;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.h, &code);
    for (std::thread& t : readers)
        if (t.joinable()) t.join();
    if (screen) result.output = screen_text(collect.h);
    if (feed.h) feed.reset();  // the silent pipe
    if (writer.joinable()) writer.join();
    if (!input_file.empty()) std::remove(input_file.c_str());

    // An exception status (an access violation, Ctrl-C without a handler) stands where
    // a POSIX child's signal would.
    if (code >= 0xC0000000u) {
        result.signal = int(code);
    } else {
        result.exit_status = int(code);
    }
    return result;
}

std::string temporary_file_with(const std::string& bytes) {
    wchar_t dir[MAX_PATH + 1], name[MAX_PATH + 1];
    if (!GetTempPathW(MAX_PATH + 1, dir) || !GetTempFileNameW(dir, L"slv", 0, name)) fail("GetTempFileNameW");
    handle file(CreateFileW(name, GENERIC_WRITE, 0, nullptr, TRUNCATE_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.h) fail("CreateFileW");
    for (size_t done = 0; done < bytes.size();) {
        DWORD n;
        if (!WriteFile(file.h, bytes.data() + done, DWORD(std::min<size_t>(bytes.size() - done, 1u << 20)), &n, nullptr))
            fail("WriteFile");
        done += n;
    }
    return utf8(name);
}

std::string make_scratch_directory() {
    std::random_device seed;
    std::mt19937_64 random(seed());
    const std::filesystem::path base = std::filesystem::temp_directory_path();
    for (;;) {
        const std::filesystem::path dir = base / ("judge-test-" + std::to_string(random()));
        std::error_code error;
        if (std::filesystem::create_directory(dir, error)) return dir.string();
        if (error) throw std::system_error(error, "create_directory");
    }
}

}  // namespace solver::testing
