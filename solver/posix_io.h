#pragma once
// The two system calls through which the solver's text streams reach standard input
// and standard output, with Linux's errno values as the platform error numbers. Both
// give a failure back the same way, as the negated errno: a result below 0 is an
// error, and the error number is its magnitude.

#include <cstddef>
#include <cstdint>

namespace solver {

// One read of at most `capacity` bytes: the count delivered (0 at the end of input),
// or the negated errno of the failure. A read interrupted before it delivered
// anything is made again.
int read_once(int fd, uint8_t* into, int capacity);

// Writes all `size` bytes, however many the platform accepts per call: 0 when all were
// written, else the negated errno of the failure. Safe to call from a signal handler.
int write_all(int fd, const uint8_t* bytes, size_t size);

}  // namespace solver
