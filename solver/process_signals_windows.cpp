// The user interrupt on Windows: a console control handler for Ctrl-C and Ctrl-Break.
//
// The system runs a console control handler on a thread of its own, while the main
// thread goes on; so holding the interrupt is a lock, not a mask. The handler first
// says that it has come (interrupt_arrived), then takes the lock, which waits out a
// hold, and runs the interrupt's action, which ends the process with the lock still
// taken. A hold takes the lock; its release gives it back and, when the interrupt
// came meanwhile, waits for it to end the process, as a signal blocked on POSIX is
// delivered when it is unblocked. So the action never runs during a hold, never twice,
// and an interrupt that came is never lost to the main thread's going on, except to a
// hold that lasts until the end (the termination sequence), where it is lost on POSIX
// too.

#include "process_signals.h"

#include <windows.h>

#include <atomic>

namespace solver {

namespace {

void (*interrupt_action)() = nullptr;
SRWLOCK interrupt_lock = SRWLOCK_INIT;  // taken by a hold, and by the handler for good
std::atomic<bool> interrupt_arrived{false};
bool held = false;  // the main thread's own: whether it holds the lock

[[noreturn]] void wait_for_the_end() {
    for (;;) Sleep(INFINITE);
}

BOOL WINAPI on_console_event(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;  // closing, log-off: the system's way
    interrupt_arrived = true;
    AcquireSRWLockExclusive(&interrupt_lock);
    interrupt_action();  // ends the process
    return TRUE;
}

}  // namespace

void take_over_interrupt(void (*on_interrupt)()) {
    interrupt_action = on_interrupt;
    SetConsoleCtrlHandler(on_console_event, TRUE);
}

// The handler stays while the interrupt is held: taken away, it would leave Ctrl-C to
// the system's handler, which ends the process at once with STATUS_CONTROL_C_EXIT,
// where a held interrupt must wait. Held until the end, the interrupt is never run.
void give_back_interrupt() {
    if (!held) SetConsoleCtrlHandler(on_console_event, FALSE);
}

interrupt_hold hold_interrupt() {
    if (held) return {true};
    AcquireSRWLockExclusive(&interrupt_lock);
    held = true;
    if (interrupt_arrived) {  // it came before the hold, and goes first
        held = false;
        ReleaseSRWLockExclusive(&interrupt_lock);
        wait_for_the_end();
    }
    return {false};
}

void release_interrupt(interrupt_hold hold) {
    if (hold.already_held) return;
    held = false;
    ReleaseSRWLockExclusive(&interrupt_lock);
    if (interrupt_arrived) wait_for_the_end();
}

void await_interrupt() {
    // The handler's thread says it has come before anything else; a thread starts in
    // far less than the second allowed here.
    for (int waited_ms = 0; waited_ms < 1000; waited_ms += 10) {
        if (interrupt_arrived) wait_for_the_end();
        Sleep(10);
    }
}

// Windows sends no signal for a closed pipe and has no file-size limit, but on a device
// fault it would ask the user in a dialog box whether to retry: with the dialog off,
// the read or write fails with the fault's error code instead.
void keep_refused_writes_as_errors() { SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX); }

// TerminateProcess rather than ExitProcess, which would run the DLLs' detach code: the
// main thread, stopped wherever the interrupt found it, may hold a lock that code
// needs. The process ends within the call; ExitProcess only stands behind it.
void end_process(uint8_t status) {
    TerminateProcess(GetCurrentProcess(), status);
    ExitProcess(status);
}

}  // namespace solver
