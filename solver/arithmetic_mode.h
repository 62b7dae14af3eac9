#pragma once
// Hardware or software floating-point arithmetic, chosen once at start-up from the
// environment variable 87. Both modes compute the same values (the working format is
// correctly rounded either way); they differ in the error numbers of two situations,
// in where one of them traps, and in the stack limit.

namespace solver {

enum class arithmetic_mode { hardware, software };

// The mode in force for the run; hardware until start-up says otherwise.
arithmetic_mode current_arithmetic_mode();
void set_arithmetic_mode(arithmetic_mode mode);

// The first environment entry that begins with "87=" decides: Y or y after the equals
// sign selects hardware arithmetic, anything else (the empty value too) software
// arithmetic. Without such an entry the mode is hardware: this machine has a
// floating-point unit. `environment` is a null-terminated array, like environ.
arithmetic_mode arithmetic_mode_from_environment(const char* const* environment);

}  // namespace solver
