#pragma once
// The two floating-point settings of the solver.
//
// The working settings: the operations of the derivative function and of the main
// flow, where invalid operation, division by zero and overflow trap. A trap is an
// explicit check of the sticky flags right after the operation that can raise them:
// when one is raised, the operation throws run_fault with the error number that
// fp_trap_error picks and the operation's failing point. A flag raised by a masked
// conversion (truncate_int32) stays pending and traps at the next operation that
// checks, exactly as the unit traps a pending exception at its next instruction.
// Where the arithmetic modes differ, these operations read rules_in_force().
//
// The masked settings of the conversions between numbers and text: nothing traps
// (masked_conversion).

#include <cstdint>

#include "arithmetic_mode.h"
#include "code_locations.h"
#include "ext80.h"
#include "run_fault.h"

namespace solver {

// The error number of a set of raised, unmasked flags: invalid operation first, then
// division by zero, then overflow; 0 when none of them is raised.
uint16_t fp_trap_error(unsigned flags);

// Throws run_fault at `where` when a trapped flag is raised, clearing the flags.
inline void fp_trap_check(failing_point where) {
    if (ext_flags() & (EXT_INVALID | EXT_DIVIDE_BY_ZERO | EXT_OVERFLOW)) [[unlikely]] {
        const unsigned flags = ext_flags();
        ext_clear_flags();
        throw run_fault{fp_trap_error(flags), where};
    }
}

inline ext80 fp_load_int32(int32_t i, failing_point where) {
    fp_trap_check(where);  // a flag left pending by a truncation traps here
    return ext_from_int32(i);
}

inline ext80 fp_add(ext80 a, ext80 b, failing_point where) {
    const ext80 r = ext_add(a, b);
    fp_trap_check(where);
    return r;
}

inline ext80 fp_sub(ext80 a, ext80 b, failing_point where) {
    const ext80 r = ext_sub(a, b);
    fp_trap_check(where);
    return r;
}

inline ext80 fp_mul(ext80 a, ext80 b, failing_point where) {
    const ext80 r = ext_mul(a, b);
    fp_trap_check(where);
    return r;
}

// 0 / 0 is an invalid operation under the unit's rules and a division by zero under
// the emulator's, which test the divisor first.
inline ext80 fp_div(ext80 a, ext80 b, failing_point where) {
    if (rules_in_force().zero_divisor_first && ext_equal(b, ext_from_int32(0))) {
        ext_raise(EXT_DIVIDE_BY_ZERO);
        fp_trap_check(where);
    }
    const ext80 r = ext_div(a, b);
    fp_trap_check(where);
    return r;
}

inline ext80 fp_sqrt(ext80 a, failing_point where) {
    const ext80 r = ext_sqrt(a);
    fp_trap_check(where);
    return r;
}

// Stores a working value as a double: a value beyond the double range overflows,
// one below its normal range becomes a subnormal value or zero without any error.
inline double fp_store_double(ext80 v, failing_point where) {
    const double d = ext_to_double(v);
    fp_trap_check(where);
    return d;
}

// A conversion out of the 32-bit range is an invalid operation under the unit's rules
// and an overflow under the emulator's.
inline void flag_conversion_out_of_range() {
    if (rules_in_force().conversion_overflows_at_once && (ext_flags() & EXT_INVALID)) {
        ext_clear_flags();
        ext_raise(EXT_OVERFLOW);
    }
}

// Truncation toward zero with every exception masked. Out of range (or a NaN) it
// delivers INT32_MIN and leaves the flag raised: under the emulator's rules it traps
// at `where` at once, checked right after the conversion, where the emulator's
// restoring of the working settings would trap; under the unit's the flag stays
// pending until the next checking operation, so the delivered value is never used.
inline int32_t truncate_int32(ext80 v, failing_point where) {
    const int32_t t = ext_to_int32(v, ext_rounding::toward_zero);
    flag_conversion_out_of_range();
    if (rules_in_force().conversion_overflows_at_once) fp_trap_check(where);
    return t;
}

// Conversion under the working settings, to nearest with ties to even; a result out
// of the 32-bit range traps at once.
inline int32_t round_int32(ext80 v, failing_point where) {
    const int32_t r = ext_to_int32(v, ext_rounding::to_nearest_even);
    flag_conversion_out_of_range();
    fp_trap_check(where);
    return r;
}

// Runs a conversion between a number and its text under the masked settings. It
// starts from clear flags, so that its range test reads only its own; on return the
// caller has exactly the flags it had before, a flag pending from an earlier
// truncation included, and none of the conversion's.
template <class Conversion>
auto masked_conversion(Conversion&& conversion) -> decltype(conversion()) {
    const unsigned caller_flags = ext_flags();
    ext_clear_flags();
    auto result = conversion();
    ext_clear_flags();
    ext_raise(caller_flags);
    return result;
}

}  // namespace solver
