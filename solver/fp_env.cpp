/*
 * Reduces a set of exception flags to one error number.
 */
#include "fp_env.h"

namespace solver {

uint16_t fp_trap_error(unsigned flags) {
    // Test order sets precedence: EXT_INVALID together with EXT_OVERFLOW gives
    // ERROR_INVALID_OPERATION.
    if (flags & EXT_INVALID) return ERROR_INVALID_OPERATION;
    if (flags & EXT_DIVIDE_BY_ZERO) return ERROR_DIVISION_BY_ZERO;
    if (flags & EXT_OVERFLOW) return ERROR_FP_OVERFLOW;
    return 0;
}

}  // namespace solver
