#pragma once
// What the solver's text streams ask of the platform about the standard streams: one
// read of standard input, a write of bytes to standard output, and whether standard
// output is a character device. A failure comes back as the negated error number of
// the platform: a result below 0 is an error, and the error number, never 0 and
// within 16 bits, is its magnitude.
//
// standard_io_posix.cpp: read(2) and write(2), with Linux's errno values.
// standard_io_windows.cpp: ReadFile and WriteFile on the standard handles, with the
// system's error codes (GetLastError), and 150 + the fault code for a device fault.

#include <cstddef>
#include <cstdint>

namespace solver {

// One read of at most `capacity` bytes: the count delivered (0 at the end of input),
// or the negated error number of the failure. A read interrupted before it delivered
// anything is made again.
int read_standard_input(uint8_t* into, int capacity);

// Writes all `size` bytes, however many the platform accepts per call: 0 when all were
// written, else the negated error number of the failure. Safe to call from the
// interrupt's handler.
int write_standard_output(const uint8_t* bytes, size_t size);

// Asked once, when the output stream is set up: a terminal, or another character
// device, as opposed to a file or a pipe. When the platform cannot tell (standard
// output not open), the answer is yes, so that the stream hands over at the line end
// and a failure shows at once.
bool standard_output_is_character_device();

}  // namespace solver
