#include "process_signals.h"

#include <unistd.h>

#include <csignal>

namespace solver {

namespace {

void (*interrupt_action)() = nullptr;
struct sigaction previous_interrupt_action;

void on_sigint(int) { interrupt_action(); }

sigset_t interrupt_set() {
    sigset_t s;
    sigemptyset(&s);
    sigaddset(&s, SIGINT);
    return s;
}

}  // namespace

void take_over_interrupt(void (*on_interrupt)()) {
    interrupt_action = on_interrupt;
    struct sigaction interrupt{};
    interrupt.sa_handler = on_sigint;
    sigemptyset(&interrupt.sa_mask);
    interrupt.sa_flags = SA_RESTART;
    sigaction(SIGINT, &interrupt, &previous_interrupt_action);
}

void give_back_interrupt() { sigaction(SIGINT, &previous_interrupt_action, nullptr); }

interrupt_hold hold_interrupt() {
    const sigset_t interrupt = interrupt_set();
    sigset_t previous;
    sigprocmask(SIG_BLOCK, &interrupt, &previous);
    return {sigismember(&previous, SIGINT) == 1};
}

void release_interrupt(interrupt_hold hold) {
    if (hold.already_held) return;
    const sigset_t interrupt = interrupt_set();
    sigprocmask(SIG_UNBLOCK, &interrupt, nullptr);
}

// SIGINT runs its handler on the interrupted thread before the interrupted read
// returns, and the handler ends the process: nothing is left to wait for.
void await_interrupt() {}

// Linux reports a device fault as the read's or write's errno; a closed pipe and a
// file-size limit would end the process by a signal instead.
void keep_refused_writes_as_errors() {
    signal(SIGPIPE, SIG_IGN);
    signal(SIGXFSZ, SIG_IGN);
}

void end_process(uint8_t status) { _exit(status); }

}  // namespace solver
