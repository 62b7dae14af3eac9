#pragma once
// The solver's main flow: read x and n, apply derive n times, write the answer line.

#include <cstdint>

#include "stack_check.h"

namespace solver {

// The main flow's only local variable is the loop limit; it is entered with the whole
// stack free, and each derive it calls with what its frame leaves.
inline constexpr uint16_t MAIN_FLOW_LOCALS = sizeof(int16_t);
inline constexpr uint16_t MAIN_FLOW_STACK_FREE_AT_DERIVE = stack_free_in_callee(STACK_SIZE, MAIN_FLOW_LOCALS);

// Runs one test from standard input to standard output and ends the process.
[[noreturn]] void run_solver(const char* const* environment);

}  // namespace solver
