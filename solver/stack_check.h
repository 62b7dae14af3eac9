#pragma once
// The solver's model of its stack: STACK_SIZE bytes for the whole run, of which every
// routine that checks must leave STACK_MARGIN bytes and the stack limit of the
// arithmetic mode free. The free bytes are passed down the calls, each caller telling
// its callee, so the model keeps no state.

#include <cstdint>

#include "code_locations.h"

namespace solver {

inline constexpr uint16_t STACK_SIZE = 16384;
inline constexpr uint16_t STACK_MARGIN = 512;

// Stack bytes that a call costs before its locals: the argument and the return address.
inline constexpr uint16_t CALL_FRAME_SIZE = sizeof(double) + sizeof(void*);

// The bytes still free at the entry of a routine called by one that was entered with
// `free_at_entry` free and keeps `locals` bytes of local variables.
constexpr uint16_t stack_free_in_callee(uint16_t free_at_entry, uint16_t locals) {
    return static_cast<uint16_t>(free_at_entry - locals - CALL_FRAME_SIZE);
}

// Whether a routine with `locals` bytes of local variables may start with
// `free_bytes` still free: free - (locals + STACK_MARGIN) must be positive and not
// below `limit`; the sum is taken in 16 bits, and a sum that does not fit fails.
bool stack_fits(uint16_t free_bytes, uint32_t locals, uint16_t limit);

// Returns when the routine fits under the stack limit of the arithmetic mode in force,
// else throws run_fault 202 at `where`.
void stack_check(uint32_t locals, uint16_t free_bytes, failing_point where);

}  // namespace solver
