// Whole solver processes on the heavy inputs, side by side with a build of the
// literal search: the wall time of one run from input bytes to answer.

#include <benchmark/benchmark.h>

#include "run_program.h"

namespace {

void run_solver(benchmark::State& state, const char* program, const char* input) {
    solver::testing::run_options options;
    options.input_bytes = input;
    for (auto _ : state) benchmark::DoNotOptimize(solver::testing::run_program(program, options).exit_status);
}

#define SOLVER_CASE(name, input, iterations)                                                      \
    BENCHMARK_CAPTURE(run_solver, name##_fast, SOLVER_PATH, input)                               \
        ->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(iterations);                   \
    BENCHMARK_CAPTURE(run_solver, name##_literal, SOLVER_LITERAL_PATH, input)                    \
        ->UseRealTime()->Unit(benchmark::kMillisecond)->Iterations(1)

SOLVER_CASE(fails_after_5e8_candidates, "1152921504606832768 1\r\n", 5);
SOLVER_CASE(divisor_after_2_9e8_candidates, "1152921481412389504 1\r\n", 5);
SOLVER_CASE(eight_28, "8 28\r\n", 20);
BENCHMARK_CAPTURE(run_solver, small_12_3, SOLVER_PATH, "12 3\r\n")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace
