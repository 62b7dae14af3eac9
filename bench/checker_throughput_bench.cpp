// Bytes per second of the checker on two equal numbers of 200 MB in files made here
// (left in the build directory, and in the page cache, for later runs), as a whole
// process beside cmp on the same files, and of its comparison core on numbers held in
// memory, without the system's copying.

#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <istream>
#include <streambuf>
#include <string>
#include <vector>

#include "first_integer.h"
#include "spawn_timing.h"

namespace {

constexpr uint64_t FILE_DIGITS = 200'000'000;

// n pseudo-random digits, the first not a zero, from a fixed generator.
std::string digits(uint64_t n, uint64_t seed) {
    std::string d(n, '0');
    for (char& c : d) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        c = char('0' + (seed >> 33) % 10);
    }
    if (n > 0) d[0] = '7';
    return d;
}

// The two files: the same 200 MB number, ended by LF in one and by CR LF in the other
// (as the solver writes it), made once.
struct number_files {
    std::string output = std::string(BENCH_WORK_DIR) + "/throughput-output";
    std::string answer = std::string(BENCH_WORK_DIR) + "/throughput-answer";
};

const number_files& files() {
    static const number_files f = [] {
        number_files made;
        struct stat s{};
        if (stat(made.answer.c_str(), &s) != 0 || uint64_t(s.st_size) != FILE_DIGITS + 2) {
            const std::string number = digits(FILE_DIGITS, 1);
            for (const auto& [path, end] : {std::pair{made.output, "\n"}, std::pair{made.answer, "\r\n"}}) {
                FILE* out = std::fopen(path.c_str(), "wb");
                if (out == nullptr) break;
                std::fwrite(number.data(), 1, number.size(), out);
                std::fputs(end, out);
                std::fclose(out);
            }
        }
        return made;
    }();
    return f;
}

void run_process(benchmark::State& state, std::vector<std::string> command, int expected_status) {
    for (auto _ : state) {
        const bench::timed_run r = bench::run_timed(command);
        if (r.exit_status != expected_status) {
            state.SkipWithError(("exit status " + std::to_string(r.exit_status)).c_str());
            break;
        }
        state.SetIterationTime(r.seconds);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(2 * FILE_DIGITS));
}

void BM_CheckerProcess(benchmark::State& state) {
    run_process(state, {CHECKER_PATH, "input", files().output, files().answer}, 0);
}
BENCHMARK(BM_CheckerProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The yardstick: cmp on the same pair of files, which differ only in their last bytes
// (status 1 when it finds that difference).
void BM_CmpProcess(benchmark::State& state) {
    if (std::string(CMP_PATH).empty()) {
        state.SkipWithError("no cmp on this machine");
        return;
    }
    run_process(state, {CMP_PATH, files().output, files().answer}, 1);
}
BENCHMARK(BM_CmpProcess)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

// A stream over bytes held elsewhere, which it does not copy.
struct view_buffer : std::streambuf {
    explicit view_buffer(const std::string& bytes) {
        char* p = const_cast<char*>(bytes.data());
        setg(p, p, p + bytes.size());
    }
};

// The core on two equal numbers of 20 MB in memory.
void BM_CompareInMemory(benchmark::State& state) {
    const std::string number = digits(20'000'000, 2);
    const std::string output = number + "\n", answer = " " + number + "\r\n";
    for (auto _ : state) {
        view_buffer a(output), b(answer);
        std::istream sa(&a), sb(&b);
        const checker::comparison c = checker::compare_first_integers(sa, sb);
        if (!c.equal) state.SkipWithError("not equal");
        benchmark::DoNotOptimize(c.contestant.digits);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(output.size() + answer.size()));
}
BENCHMARK(BM_CompareInMemory)->Unit(benchmark::kMillisecond);

}  // namespace
