#pragma once
// Decimal numbers exactly as they are written, compared digit by digit: the bounds
// of a test's x are decided on its text, never on a value rounded to a double.

#include <cstdint>
#include <string>
#include <string_view>

namespace organiser {

struct decimal {
    bool negative;                // never set for a zero
    std::string integer_digits;   // without leading zeros; empty for a zero integer part
    std::string fraction_digits;  // without trailing zeros
};

// An optional sign, then digits with an optional point and digits, at least one digit
// in all ("7", "-0.25", "+3.", ".5", "007.10"); false for anything else.
bool parse_decimal(std::string_view text, decimal& value);

// Negative, zero or positive as a is below, equal to or above b.
int compare_decimals(const decimal& a, const decimal& b);

// The shortest text of the value: "-12.5", "0", "0.05".
std::string decimal_text(const decimal& d);

// A number of seconds and the like: a decimal written in plain digits (an optional
// point, no sign, no exponent), above zero.
bool is_positive_decimal_text(std::string_view text);

// The whole numbers next to the value, clamped to the range of int64_t.
int64_t floor_clamped(const decimal& d);
int64_t ceil_clamped(const decimal& d);

}  // namespace organiser
