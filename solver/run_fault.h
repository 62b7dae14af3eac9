#pragma once
// The run-time error numbers of the solver, and the fault that carries one of them
// from the failing point of a computation to the termination sequence.

#include <cstdint>

#include "code_locations.h"

namespace solver {

inline constexpr uint16_t ERROR_INVALID_NUMERIC_FORMAT = 106;
inline constexpr uint16_t ERROR_DIVISION_BY_ZERO = 200;
inline constexpr uint16_t ERROR_STACK_OVERFLOW = 202;
inline constexpr uint16_t ERROR_FP_OVERFLOW = 205;
inline constexpr uint16_t ERROR_INVALID_OPERATION = 207;

// Thrown at a trapped floating-point exception, an exhausted stack, or by check_io
// for a failed text read or write. Nothing of the interrupted computation survives:
// the one catch of the main flow turns it into run_error.
struct run_fault {
    uint16_t error;
    failing_point where;
};

}  // namespace solver
