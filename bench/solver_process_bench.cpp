// Whole solver processes, side by side: this build, a build of the literal search, the
// plain long double program of the literal search without trap checks (the heavy
// cases only; its answer lines are not the solver's), and (when the environment
// variable SOLVER_BASELINE names one) another solver binary, such as a build of an
// earlier commit. The wall time of one run from input bytes to
// answer, on the heavy inputs and on light ones that must not get slower.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "run_program.h"

namespace {

void run_solver(benchmark::State& state, const std::string& program, const std::string& input,
                const std::string& expected_output) {
    solver::testing::run_options options;
    options.input_bytes = input;
    for (auto _ : state) {
        const solver::testing::run_result result = solver::testing::run_program(program, options);
        if (!expected_output.empty() && result.output.compare(0, expected_output.size(), expected_output) != 0)
            state.SkipWithError(("unexpected output: " + result.output).c_str());
    }
}

struct solver_case {
    const char* name;
    const char* input;
    const char* output;  // what the output starts with
    bool heavy;  // a run of the literal search takes seconds
};

const solver_case CASES[] = {
    {"fails_after_5e8_candidates", "1152921504606832768 1\r\n", "Runtime error 207 ", true},
    {"divisor_after_2_9e8_candidates", "1152921469902797696 1\r\n", "4035225333162315780\r\n", true},
    {"eight_28", "8 28\r\n", "Runtime error 207 ", true},
    {"small_12_3", "12 3\r\n", " 80\r\n", false},
    {"prime_below_2_40_fails_after_1e6_candidates", "999999999989 1\r\n", "Runtime error 207 ", false},
    {"below_2_40_divisor_at_the_first_candidate", "1099511627775 1\r\n", "1033244583710\r\n", false},
    {"two_60_divisor_at_the_first_candidate", "1152921504606846976 1\r\n", "34587645138205409300\r\n", false},
};

// Registers every case for the programs at hand; the literal build runs heavy cases once.
[[maybe_unused]] const bool registered = [] {
    struct program {
        const char* label;
        std::string path;
    };
    std::vector<program> programs{{"fast", SOLVER_PATH}, {"literal", SOLVER_LITERAL_PATH}};
    if (const char* baseline = std::getenv("SOLVER_BASELINE")) programs.push_back({"baseline", baseline});
    for (const solver_case& c : CASES) {
        for (const program& p : programs) {
            auto* b = benchmark::RegisterBenchmark((std::string(c.name) + "/" + p.label).c_str(), run_solver, p.path,
                                                   std::string(c.input), std::string(c.output));
            b->UseRealTime()->Unit(benchmark::kMillisecond);
            if (c.heavy) b->Iterations(p.label == std::string("literal") ? 1 : 5);
        }
        if (c.heavy)
            benchmark::RegisterBenchmark((std::string(c.name) + "/plain").c_str(), run_solver, std::string(PLAIN_PATH),
                                         std::string(c.input), std::string())
                ->UseRealTime()
                ->Unit(benchmark::kMillisecond)
                ->Iterations(3);
    }
    return true;
}();

}  // namespace
