/*
 * Ignores SIGPIPE for the whole process, so such writes return EPIPE.
 */
#include "broken_pipe.h"

#include <csignal>

namespace checker {

void survive_broken_pipes() { std::signal(SIGPIPE, SIG_IGN); }

}  // namespace checker
