#pragma once
// Whether the program was started with a standard input at all (checker-kattis reads
// the contestant's output there): without one it cannot be read, which is not the same
// as an empty one.
// standard_input_posix.cpp: descriptor 0 asked with fcntl. standard_input_windows.cpp:
// the C run-time asked for the handle of descriptor 0.

namespace checker {

bool standard_input_is_open();

}  // namespace checker
