#pragma once
// The solver's main flow: read x and n, apply derive n times, write the answer line.

#include <cstdint>

#include "stack_check.h"

namespace solver {

// The main flow's only local variable is the loop limit.
inline constexpr uint16_t MAIN_FLOW_LOCALS = sizeof(int16_t);
inline constexpr uint16_t MAIN_FLOW_STACK_FREE_AT_DERIVE = STACK_SIZE - MAIN_FLOW_LOCALS - CALL_FRAME_SIZE;

// Runs one test from standard input to standard output and ends the process.
[[noreturn]] void run_solver(const char* const* environment);

}  // namespace solver
