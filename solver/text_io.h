#pragma once
// What the input and output text streams share: the buffer size and the error of the
// first failed text operation. While pending_io_error is non-zero every text
// operation does nothing; check_io throws it as a run_fault, which stops the program.
// Nothing clears it.

#include <cstdint>

#include "code_locations.h"

namespace solver {

inline constexpr uint16_t TEXT_BUFFER_SIZE = 128;

extern uint16_t pending_io_error;

// Returns when no text operation has failed; otherwise throws run_fault with
// pending_io_error, located at `where` (right behind this call), which the main flow
// turns into the run-time error like every other failure.
void check_io(failing_point where);

}  // namespace solver
