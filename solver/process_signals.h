#pragma once
// What the solver asks of the platform about events from outside its computation: the
// user interrupt (Ctrl-C, Ctrl-Break), which it takes over and holds off while the
// output buffer is handed over; a write that the platform refuses, which must come
// back as the write's error number, never end the process or wait for the user; and
// the end of the process.
//
// process_signals_posix.cpp: SIGINT, blocked while held; SIGPIPE and SIGXFSZ ignored.
// process_signals_windows.cpp: a console control handler, which the system runs on a
// thread of its own, and a lock for the hold; the system's critical-error dialog off.

#include <cstdint>

namespace solver {

// From now on a user interrupt runs on_interrupt, which does not return and may only
// make the calls that a signal handler may: write_standard_output and end_process.
void take_over_interrupt(void (*on_interrupt)());
// Puts back what handled the interrupt before take_over_interrupt.
void give_back_interrupt();

// While held, an interrupt waits; it arrives when the hold is released. Holds nest:
// release_interrupt(h) ends only the hold h and leaves an outer one in force. A
// hand-over of standard output's buffer runs held, so that the handler, on whatever
// thread it runs, never writes again what is being written.
struct interrupt_hold {
    bool already_held;
};
interrupt_hold hold_interrupt();
void release_interrupt(interrupt_hold hold);

// Called when the interrupt has cut a read short (on Windows, Ctrl-C ends a read of the
// console with nothing read, while the interrupt runs elsewhere): waits for the
// interrupt to end the process, and returns only if it does not come.
void await_interrupt();

// A write refused because the pipe's reader has gone, beyond a file-size limit, or by a
// device fault, fails with its error number instead of ending the process or asking
// the user what to do.
void keep_refused_writes_as_errors();

// Ends the process at once with the exit status: nothing is flushed and nothing runs
// at exit.
[[noreturn]] void end_process(uint8_t status);

}  // namespace solver
