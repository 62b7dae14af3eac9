#pragma once
// The output text stream on standard output and the answer line written through it.

#include <atomic>
#include <csignal>
#include <cstddef>
#include <cstdint>

#include "ext80.h"
#include "text_io.h"

namespace solver {

// Hands bytes to standard output: 0 when all were taken, else the negated error
// number, as write_standard_output gives them.
using hand_over_function = int (*)(void* context, const uint8_t* bytes, size_t size);

struct output_stream {
    uint8_t buffer[TEXT_BUFFER_SIZE];
    // Bytes held, 0..TEXT_BUFFER_SIZE. The interrupt's handler writes them: a signal
    // handler on POSIX, a thread of its own on Windows. An append copies its bytes and
    // then publishes the new position with a release store, which the handler reads
    // with an acquire load (publish_position, published_position), so that it never
    // sees a byte not yet copied; a hand-over and the reset after it run with the
    // interrupt held, so that it never sees a hand-over half done.
    std::sig_atomic_t position;
    bool flush_at_line_end;  // standard output is a character device
    hand_over_function hand_over;
    void* context;
};

// Lock-free, as a signal handler may read it. std::atomic_ref where the standard has
// it (C++20); at C++17, at which judging systems may compile the solver, the g++ and
// clang built-ins that it is made of, with the same orderings.
#if defined(__cpp_lib_atomic_ref)
static_assert(std::atomic_ref<std::sig_atomic_t>::is_always_lock_free);

inline void publish_position(output_stream& out, std::sig_atomic_t position) {
    std::atomic_ref<std::sig_atomic_t>(out.position).store(position, std::memory_order_release);
}

inline std::sig_atomic_t published_position(output_stream& out) {
    return std::atomic_ref<std::sig_atomic_t>(out.position).load(std::memory_order_acquire);
}
#elif defined(__GNUC__)
static_assert(__atomic_always_lock_free(sizeof(std::sig_atomic_t), 0));

inline void publish_position(output_stream& out, std::sig_atomic_t position) {
    __atomic_store_n(&out.position, position, __ATOMIC_RELEASE);
}

inline std::sig_atomic_t published_position(output_stream& out) {
    return __atomic_load_n(&out.position, __ATOMIC_ACQUIRE);
}
#else
#error "the output position needs std::atomic_ref (C++20) or the g++ and clang atomic built-ins"
#endif

output_stream output_stream_on(hand_over_function hand_over, void* context, bool flush_at_line_end);
// write_standard_output; flush_at_line_end when standard output is a character device,
// and also when the platform cannot tell (standard output closed), so that the failure
// shows at once.
output_stream standard_output_stream();

extern output_stream standard_output;

// Appends width - length spaces when positive, then format_real(value, fraction_digits).
void write_real(output_stream& out, ext80 value, int16_t width, int16_t fraction_digits);
// Appends CR LF; hands the buffer over at once on a character device.
void write_line_end(output_stream& out);

// Hands every byte held to standard output and empties the buffer: 0, or the negated
// error number of the hand-over.
int flush_output(output_stream& out);

}  // namespace solver
