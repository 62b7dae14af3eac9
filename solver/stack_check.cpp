/*
 * Decides whether a routine's locals and the margin fit in the free bytes it is told of, and
 * throws when they don't.
 */
#include "stack_check.h"

#include "arithmetic_mode.h"
#include "run_fault.h"

namespace solver {

bool stack_fits(uint16_t free_bytes, uint32_t locals, uint16_t limit) {
    const uint32_t needed = locals + STACK_MARGIN;
    if (needed > UINT16_MAX) return false;
    // Signed, so a shortage shows as negative: 500 free with 514 needed gives -14.
    const int32_t left = int32_t{free_bytes} - int32_t(needed);
    return left > 0 && left >= limit;
}

void stack_check(uint32_t locals, uint16_t free_bytes, failing_point where) {
    if (!stack_fits(free_bytes, locals, rules_in_force().stack_limit)) throw run_fault{ERROR_STACK_OVERFLOW, where};
}

}  // namespace solver
