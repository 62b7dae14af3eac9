#pragma once
// The input text stream on standard input and the three readers of the test: a real
// x, an integer n, and the rest of the line.
//
// Bytes are taken as they come, with no translation. Separators (00h..20h but 1Ah) are
// skipped before a number and end it; the byte 1Ah (EOF_MARK) ends the input for every
// reader and is never consumed; every other byte belongs to a number's token. A
// reader that fails records 106 or the read error in pending_io_error and returns 0.

#include <cstdint>

#include "ext80.h"
#include "text_io.h"

namespace solver {

inline constexpr uint8_t EOF_MARK = 0x1A;
inline constexpr int REAL_TOKEN_MAX = 64;
inline constexpr int INTEGER_TOKEN_MAX = 32;
inline constexpr int32_t EXPONENT_LIMIT = 4998;

// One refill: at most `capacity` bytes into `into`; the count (0 at the end of input)
// or the negated error number, as read_standard_input gives them.
using refill_function = int (*)(void* context, uint8_t* into, int capacity);

struct input_stream {
    uint8_t buffer[TEXT_BUFFER_SIZE];
    uint16_t position;  // next unread byte
    uint16_t end;       // valid bytes; 0 <= position <= end <= TEXT_BUFFER_SIZE
    refill_function refill;
    void* context;
};

input_stream input_stream_on(refill_function refill, void* context);
input_stream standard_input_stream();  // one read_standard_input per refill

extern input_stream standard_input;

// +0.0 at the end of input and on failure.
ext80 read_real(input_stream& in);
// 0 at the end of input and on failure.
int32_t read_integer(input_stream& in);
// Consumes the rest of the line: up to and including CR and an LF right behind it.
void skip_line(input_stream& in);

// The conversions of a whole token, with every exception masked and the caller's
// flags given back as they were (masked_conversion). They fail (return false) where
// the readers record 106; `used` is set to the bytes converted.
bool convert_real(const uint8_t* token, int length, ext80& value, int& used);
bool convert_integer(const uint8_t* bytes, int length, int32_t& value);

}  // namespace solver
