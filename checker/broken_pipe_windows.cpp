#include "broken_pipe.h"

#include <windows.h>

namespace checker {

// A write to a pipe whose reader has gone fails by itself on Windows. On a device fault
// the system would ask the user in a dialog box whether to retry, where a judge has
// nobody to answer: with the dialog off, the read or write fails instead.
void survive_broken_pipes() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); }

}  // namespace checker
