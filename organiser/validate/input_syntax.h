#pragma once
// The strict form of a valid test, checked byte by byte as the bytes arrive: x, one
// blank, n, one line end, and the end of the file. The first byte that cannot stand
// where it stands is the fault, with its line and column; nothing is read ahead and
// nothing is kept but the two tokens, which the rules bound (64 and 32 bytes: the
// longest tokens that the solver's reader takes whole).
//
//   x   an optional '-', digits without a leading zero (a lone 0 before the point is
//       fine), then optionally '.' and digits without a trailing zero; not -0
//   n   an optional '-' and digits without a leading zero; not -0; a 32-bit number
//
// The bounds of x and n are checked as soon as each token ends.

#include <cstdint>
#include <optional>
#include <string>

#include "validate/input_bounds.h"
#include "text_input.h"

namespace organiser {

// The solver's reader splits a longer token.
inline constexpr size_t X_TOKEN_MAX = solver::REAL_TOKEN_MAX;
inline constexpr size_t N_TOKEN_MAX = solver::INTEGER_TOKEN_MAX;

struct test_fault {
    int64_t line, column;  // 1-based; 0 for a fault of the whole test (the solver's run)
    std::string rule;
};

// "line L, column C: rule", or the rule alone for a fault of the whole test.
std::string fault_text(const test_fault& fault);

enum class test_phase : uint8_t {
    x_start, x_minus, x_minus_zero, x_zero, x_integer, x_point, x_fraction,
    n_start, n_minus, n_minus_zero, n_zero, n_digits,
    line_end_cr, after_line_end,
};

struct test_reading {
    test_phase phase = test_phase::x_start;
    int64_t line = 1;
    int64_t column = 0;  // of the byte read last
    std::string x, n;    // the tokens as far as they are read
};

// The next byte of the input: a fault when it cannot stand there.
std::optional<test_fault> read_test_byte(test_reading& r, uint8_t byte, const test_bounds& bounds);
// The end of the input: a fault when the test is not complete.
std::optional<test_fault> read_test_end(test_reading& r, const test_bounds& bounds);

// The bytes of the test that a reading without fault has read.
std::string test_bytes(const test_reading& r, const test_bounds& bounds);

}  // namespace organiser
