#pragma once
// What a run of package or verify leaves while it works (a package's temporary, the
// scratch directory of verify's runs, a program running there), undone when SIGINT,
// SIGTERM or SIGHUP ends the process: the child's process group is killed, each
// registered tree removed, and the process then ends by the same signal, as it would
// have without them. The handler uses only async-signal-safe calls. A signal that
// was ignored when the process started stays ignored.

#include <sys/types.h>

#include <string>

namespace organiser {

// Registers a file or a directory tree to be removed if such a signal ends the
// process; a handle for forget_on_signal, or -1 when every slot is taken (or the path
// is too long), and then nothing is removed.
int remove_on_signal(const std::string& path);
// The tree at `handle` is the caller's again (removed, or moved into place).
void forget_on_signal(int handle);

// The process group of the program being run, killed first; 0 for none.
void kill_on_signal(pid_t group);

// Signals are held from here to the matching release_signals (not nested), so that a
// child and its registration are made together (a child started between the two
// would escape).
void hold_signals();
void release_signals();
// The signal mask as it was before hold_signals, for a child to take before exec.
void restore_signal_mask_in_child();

}  // namespace organiser
