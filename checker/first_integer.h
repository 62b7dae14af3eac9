#pragma once
// The first integer of a file, read as formatted extraction reads an integer (white
// space skipped, an optional sign, decimal digits up to the first byte that is not
// one) but of any length, compared exactly and held in bounded memory.

#include <cstdint>
#include <istream>
#include <string>

namespace checker {

// Significant digits kept for showing a value; a longer one is shown shortened.
inline constexpr std::size_t SHOWN_DIGITS_MAX = 40;

struct first_integer {
    bool present = false;     // a digit followed the white space and the sign
    bool negative = false;    // a minus sign on a non-zero value
    std::string head;         // the first significant digits, at most SHOWN_DIGITS_MAX
    uint64_t digits = 0;      // significant digits in all (0 for the value zero)
};

struct comparison {
    bool equal = false;  // both present, and the same value (-0 equals 0)
    first_integer contestant;
    first_integer answer;
};

// Reads the first integer of both streams side by side, digit against digit, so
// that values of any length are compared exactly without being stored.
comparison compare_first_integers(std::istream& contestant, std::istream& answer);

// The value as a decimal integer without leading zeros or plus sign; "none" for a
// missing value; the first SHOWN_DIGITS_MAX digits, "..." and the digit count in
// brackets for a longer one.
std::string shown_value(const first_integer& value);

}  // namespace checker
