#pragma once
// What the input and output text streams share: the buffer size and the error of the
// first failed text operation. While pending_io_error is non-zero every text
// operation does nothing; check_io turns it into the program's stop. Nothing clears it.

#include <cstdint>

#include "code_locations.h"

namespace solver {

inline constexpr uint16_t TEXT_BUFFER_SIZE = 128;

extern uint16_t pending_io_error;

// Returns when no text operation has failed; otherwise stops the program with
// run-time error pending_io_error, located at `where` (right behind this call).
void check_io(failing_point where);

}  // namespace solver
