#pragma once
// What the checker's programs ask of the platform: that a write to a reader that has
// gone (a closed pipe) fails as a write, so that the exit status, which is the
// verdict, stays the program's own and never becomes a death by signal.
// broken_pipe_posix.cpp is the POSIX implementation (SIGPIPE ignored).

namespace checker {

void survive_broken_pipes();

}  // namespace checker
