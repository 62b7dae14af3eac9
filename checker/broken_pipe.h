#pragma once
// What the checker's programs ask of the platform: that a write to a reader that has
// gone (a closed pipe) fails as a write, so that the exit status, which is the
// verdict, stays the program's own and never becomes a death by signal, nor waits
// for a user who is not there.
// broken_pipe_posix.cpp: SIGPIPE ignored. broken_pipe_windows.cpp: Windows sends no
// signal, and its critical-error dialog, which would ask whether to retry a device
// fault, is turned off.

namespace checker {

void survive_broken_pipes();

}  // namespace checker
