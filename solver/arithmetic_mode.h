#pragma once
// The two arithmetic modes between which the environment variable 87 chooses at
// start-up, and the one table of the rules in which they differ. Both modes compute
// the same values in the same working format, whichever implementation provides it
// (ext80.h); they differ only in how three situations end. What depends on the mode
// reads these rules and asks nothing else about it.
//
//   unit      the rules of the floating-point unit: 87 unset, or starting with Y or y
//   emulator  the rules of the emulator that stands in for a missing unit: any other
//             value of 87, the empty one included

#include <cstdint>

namespace solver {

enum class arithmetic_mode : uint8_t { unit, emulator };

struct arithmetic_rules {
    // A division tests its divisor for zero before it looks at the dividend, so that
    // 0 / 0 is a division by zero (200), not an invalid operation (207).
    bool zero_divisor_first;
    // A conversion to a 32-bit integer out of range is an overflow (205) that traps
    // within the conversion. Otherwise it is an invalid operation (207), which a
    // masked truncation leaves pending until the next operation that checks.
    bool conversion_overflows_at_once;
    // The bytes that stack_check keeps free below every routine, besides its margin.
    uint16_t stack_limit;
};

inline constexpr arithmetic_rules UNIT_RULES{
    .zero_divisor_first = false, .conversion_overflows_at_once = false, .stack_limit = 0};
inline constexpr arithmetic_rules EMULATOR_RULES{
    .zero_divisor_first = true, .conversion_overflows_at_once = true, .stack_limit = 230};

constexpr const arithmetic_rules& rules_of(arithmetic_mode mode) {
    return mode == arithmetic_mode::emulator ? EMULATOR_RULES : UNIT_RULES;
}

// The rules of the mode in force for the run: the unit's until start-up says otherwise.
const arithmetic_rules& rules_in_force();
arithmetic_mode arithmetic_mode_in_force();
void set_arithmetic_mode(arithmetic_mode mode);

// The first environment entry that begins with "87=" decides: Y or y after the equals
// sign selects the unit's rules, anything else (the empty value too) the emulator's.
// Without such an entry the mode is the unit's: this machine has a floating-point
// unit. `environment` is a null-terminated array, like environ.
arithmetic_mode arithmetic_mode_from_environment(const char* const* environment);

}  // namespace solver
