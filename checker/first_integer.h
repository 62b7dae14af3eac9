#pragma once
// The first integer of a file, read as formatted extraction reads an integer (white
// space skipped, an optional sign, decimal digits up to the first byte that is not
// one) but of any length, compared exactly and held in bounded memory: each stream is
// read in blocks of READ_BLOCK_SIZE bytes, whatever the length of its number.

#include <cstddef>
#include <cstdint>
#include <istream>
#include <string>

namespace checker {

// Significant digits kept for showing a value; a longer one is shown shortened.
inline constexpr std::size_t SHOWN_DIGITS_MAX = 40;

// Digits kept on each side of the first difference of two values.
inline constexpr std::size_t CONTEXT_DIGITS = 10;

// The bytes read from a stream at a time: large enough that the reading costs about
// what copying the file costs, small enough that two blocks stay in a core's cache.
inline constexpr std::size_t READ_BLOCK_SIZE = std::size_t{128} << 10;

struct first_integer {
    bool present = false;      // a digit followed the white space and the sign
    bool negative = false;     // a minus sign on a non-zero value
    bool read_failed = false;  // a read of the stream failed (a directory, a device error); it ended the value
                               // where the last whole block before it ended
    std::string head;          // the first significant digits, at most SHOWN_DIGITS_MAX
    uint64_t digits = 0;       // significant digits in all (0 for the value zero)
};

// Where the significant digits of two values first differ, and the digits around.
struct digit_difference {
    uint64_t position = 0;  // of the first differing digit, counted from 1; 0 when the digits are the same
    std::string before;     // the last digits before it, at most CONTEXT_DIGITS, the same in both values
    std::string contestant;  // the digits of each value from that position on, at most CONTEXT_DIGITS
    std::string answer;      // (empty for a value that ended before it)
};

struct comparison {
    bool equal = false;  // both present, and the same value (-0 equals 0)
    first_integer contestant;
    first_integer answer;
    digit_difference difference;
};

// Reads the first integer of both streams side by side, block against block, so
// that values of any length are compared exactly without being stored (one comparison
// at a time: it reads into two blocks of static storage). It reads at
// most the block in which a number ends beyond it; a pipe is read until a block is
// full or its writer closes it.
comparison compare_first_integers(std::istream& contestant, std::istream& answer);

// The value as a decimal integer without leading zeros or plus sign; "none" for a
// missing value; the first SHOWN_DIGITS_MAX digits, "..." and the digit count in
// brackets for a longer one.
std::string shown_value(const first_integer& value);

// The two values of a mismatch, the contestant's and the answer's, joined by a blank.
// When they agree in more than their first SHOWN_DIGITS_MAX digits, so that the shown
// values do not tell where they differ, it adds " at digit P: " and, for each value
// (joined by " vs "), the digits before P, the digit at P in brackets (empty
// brackets where the value has ended) and the digits after it:
// "...7777777777[6] vs ...7777777777[7]".
std::string mismatch_line(const comparison& result);

}  // namespace checker
