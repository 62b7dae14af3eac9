#pragma once
// The output text stream on standard output and the answer line written through it.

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
    // Bytes held, 0..TEXT_BUFFER_SIZE. The buffer and its position change only while
    // the interrupt is held, so that its handler, which writes them, never sees a byte
    // not yet copied, nor the position of a hand-over half done.
    volatile std::sig_atomic_t position;
    bool flush_at_line_end;  // standard output is a character device
    hand_over_function hand_over;
    void* context;
};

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
