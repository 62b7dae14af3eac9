#pragma once
// The validator's standard input as the bytes a test holds: the one thing the
// organisers' programs ask of the platform.
//
// input_as_bytes_posix.cpp: nothing to ask, the C library's streams take bytes as they are.
// input_as_bytes_windows.cpp: the C run-time's standard input in binary mode, where text
// mode would turn CR LF into LF and end the input at the byte 1Ah.

namespace organiser {

void read_standard_input_as_bytes();

}  // namespace organiser
