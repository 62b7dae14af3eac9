// Whole process runs that do almost nothing, against a statically linked trivial
// program: the solver on a small test and on a report (its first exception), on the
// heavy tests whose literal searches pass 10^8 candidates and more, the checker on two
// small files, the validator on a fixed point applied 32767 times. The wall time of
// one run, from the start of the process to its end; the ratio to the trivial program
// is what start-up and the work add.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "spawn_timing.h"

namespace {

// An input file holding `bytes`, made once per benchmark in the build directory.
std::string input_file(const std::string& name, const std::string& bytes) {
    const std::string path = std::string(BENCH_WORK_DIR) + "/" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    return path;
}

void run_process(benchmark::State& state, std::vector<std::string> command, std::string input, int expected_status) {
    for (auto _ : state) {
        const bench::timed_run r = bench::run_timed(command, input);
        if (r.exit_status != expected_status) {
            state.SkipWithError(("exit status " + std::to_string(r.exit_status)).c_str());
            break;
        }
        state.SetIterationTime(r.seconds);
    }
}

[[maybe_unused]] const bool registered = [] {
    const std::string small_test = input_file("startup-12-3.in", "12 3\r\n");
    const std::string report = input_file("startup-0-1.in", "0 1\r\n");
    const std::string failing = input_file("startup-failing.in", "1152921504606832768 1\r\n");
    const std::string divisor = input_file("startup-divisor.in", "1152921469902797696 1\r\n");
    const std::string eight = input_file("startup-8-28.in", "8 28\r\n");
    const std::string fixed_point = input_file("startup-11-11.in", "285311670611 32767\n");
    const std::string output = input_file("startup-output", "80\n");
    const std::string answer = input_file("startup-answer", " 80\r\n");
    struct process_case {
        const char* name;
        std::vector<std::string> command;
        std::string input;
        int status;
    };
    const process_case cases[] = {
        {"trivial_static_program", {TRIVIAL_PATH}, "/dev/null", 0},
        {"solver_12_3", {SOLVER_PATH}, small_test, 0},
        {"solver_0_1_report", {SOLVER_PATH}, report, 207},
        {"solver_fails_after_5e8_candidates", {SOLVER_PATH}, failing, 207},
        {"solver_divisor_after_2_9e8_candidates", {SOLVER_PATH}, divisor, 0},
        {"solver_8_28", {SOLVER_PATH}, eight, 207},
        {"checker_small_files", {CHECKER_PATH, "input", output, answer}, "/dev/null", 0},
        {"validator_11_11_32767", {VALIDATOR_PATH}, fixed_point, 42},
    };
    for (const process_case& c : cases)
        benchmark::RegisterBenchmark(c.name, run_process, c.command, c.input, c.status)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond)
            ->MinWarmUpTime(0.2)  // the program's pages in the page cache, the caches warm
            ->MinTime(1.0);
    return true;
}();

}  // namespace
