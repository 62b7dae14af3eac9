/*
 * Holds the run's mode in one variable, which rules_in_force looks up afresh at each call.
 */
#include "arithmetic_mode.h"

namespace solver {

namespace {
arithmetic_mode mode_in_force = arithmetic_mode::unit;
}

const arithmetic_rules& rules_in_force() { return rules_of(mode_in_force); }
arithmetic_mode arithmetic_mode_in_force() { return mode_in_force; }
void set_arithmetic_mode(arithmetic_mode mode) { mode_in_force = mode; }

arithmetic_mode arithmetic_mode_from_environment(const char* const* environment) {
    for (const char* const* entry = environment; entry && *entry; ++entry) {
        const char* e = *entry;
        // The comparisons stop at the terminating null, so a shorter entry is not read past its
        // end.
        if (e[0] == '8' && e[1] == '7' && e[2] == '=')
            return e[3] == 'Y' || e[3] == 'y' ? arithmetic_mode::unit : arithmetic_mode::emulator;
    }
    return arithmetic_mode::unit;
}

}  // namespace solver
