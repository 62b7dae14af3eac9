#pragma once
// The solver's main flow: read x and n, apply derive n times, write the answer line.

#include <cstdint>

#include "stack_check.h"
#include "text_input.h"
#include "text_output.h"

namespace solver {

// The main flow's only local variable is the loop limit; it is entered with the whole
// stack free, and each derive it calls with what its frame leaves.
inline constexpr uint16_t MAIN_FLOW_LOCALS = sizeof(int16_t);
inline constexpr uint16_t MAIN_FLOW_STACK_FREE_AT_DERIVE = stack_free_in_callee(STACK_SIZE, MAIN_FLOW_LOCALS);

// How the steps of a test end when no run_fault stops them.
enum class steps_end : uint8_t {
    answered,     // the answer line is in the output stream, checked
    over_budget,  // stopped after an application, before anything was written
};

// The solver sets no bound on the searches' work.
inline constexpr uint64_t NO_CANDIDATE_BUDGET = UINT64_MAX;

// How the steps go on once an application leaves y as it was (a fixed point such as
// 4, 27 or 11^11).
enum class fixed_points : uint8_t {
    applied,   // every later application is made, as the solver makes them
    repeated,  // the later ones are not made but counted: the same y, the same candidates
};

// The steps of one test, from the main flow's stack check to the check_io after its
// output statement: x and n read from `in`, derive applied n times, the answer line
// appended to `out`. A failure throws run_fault, exactly as it would stop the solver.
// After each application, the candidates that the searches have passed since the
// steps began are compared with `candidate_budget`: when they are more, the steps
// end there. The solver and the in-process run of organisers' tools share this one
// road, so that both give a test the same answer or the same fault. With
// fixed_points::repeated the applications after a fixed point are not made: derive is
// a pure function of its argument within a run (the mode is fixed, the stack free at
// each call from here the same, no flag that traps is left pending by a call that
// returns), so each of them would return y again and pass the same candidates; their
// sum is added, up to the application that passes the budget when one does.
steps_end run_test_steps(input_stream& in, output_stream& out, uint64_t candidate_budget,
                         fixed_points after_fixed_point = fixed_points::applied);

// Runs one test from standard input to standard output and ends the process.
[[noreturn]] void run_solver(const char* const* environment);

}  // namespace solver
