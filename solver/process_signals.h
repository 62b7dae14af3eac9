#pragma once
// What the solver asks of the platform about events from outside its computation: the
// user interrupt (Ctrl-C), which it takes over and holds off while the output buffer
// is handed over; and a write that the platform refuses, which must come back as the
// write's error number, never end the process. process_signals_posix.cpp is the
// POSIX implementation (SIGINT; SIGPIPE and SIGXFSZ ignored).

namespace solver {

// From now on a user interrupt runs on_interrupt, which may only make
// async-signal-safe calls (write(2), _exit(2)) and does not return.
void take_over_interrupt(void (*on_interrupt)());
// Puts back what handled the interrupt before take_over_interrupt.
void give_back_interrupt();

// While held, an interrupt waits; it arrives when the hold is released. Holds nest:
// release_interrupt(h) ends only the hold h and leaves an outer one in force.
struct interrupt_hold {
    bool already_held;
};
interrupt_hold hold_interrupt();
void release_interrupt(interrupt_hold hold);

// A write refused because the pipe's reader has gone, or beyond a file-size limit,
// fails with its error number (EPIPE, EFBIG) instead of ending the process.
void keep_refused_writes_as_errors();

}  // namespace solver
