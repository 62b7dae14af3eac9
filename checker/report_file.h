#pragma once
// A report file named on a command line (checker-testlib's fourth argument), written
// as given but never followed into something other than a plain file: a symbolic link
// in its last component, a directory, a FIFO or a device is refused: nothing is
// written to it, and nothing waits on it. A new file is made with the mode that the
// umask leaves of 0666; an existing one is replaced. report_file_posix.cpp is the
// POSIX implementation.

#include <string>

namespace checker {

// True when CONTENT is the whole of the file PATH now.
bool write_report_file(const std::string& path, const std::string& content);

}  // namespace checker
