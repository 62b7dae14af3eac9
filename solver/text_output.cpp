/*
 * Formats the answer and buffers it on its way to standard output. Both writers go through append,
 * which hands the buffer over whenever it fills. flush_output returns a hand-over's error, and
 * flush_recording_failure keeps it in pending_io_error, which stops later appends. Bytes still
 * held after the last write leave only through another flush_output.
 */
#include "text_output.h"

#include <cstring>

#include "format_real.h"
#include "process_signals.h"
#include "standard_io.h"

namespace solver {

output_stream standard_output{};  // set up by start-up

output_stream output_stream_on(hand_over_function hand_over, void* context, bool flush_at_line_end) {
    return output_stream{{}, 0, flush_at_line_end, hand_over, context};
}

output_stream standard_output_stream() {
    return output_stream_on([](void*, const uint8_t* bytes, size_t size) { return write_standard_output(bytes, size); },
                            nullptr, standard_output_is_character_device());
}

int flush_output(output_stream& out) {
    // An interrupt waits until the hand-over is done, so that its handler never writes
    // again what is being written.
    const interrupt_hold hold = hold_interrupt();
    const size_t held = static_cast<size_t>(out.position);
    // An empty buffer makes no call and counts as success.
    const int error = held ? out.hand_over(out.context, out.buffer, held) : 0;
    out.position = 0;  // the bytes of a failed write are dropped
    release_interrupt(hold);
    return error;
}

namespace {

// A failed hand-over is recorded for check_io.
void flush_recording_failure(output_stream& out) {
    if (const int error = flush_output(out)) pending_io_error = static_cast<uint16_t>(-error);
}

void append(output_stream& out, const uint8_t* bytes, size_t size) {
    while (pending_io_error == 0 && size > 0) {
        // At least 1, since a full buffer is flushed before the next pass. With 127 bytes held, CR
        // fills the buffer and LF starts the next one.
        const size_t room = TEXT_BUFFER_SIZE - static_cast<size_t>(out.position);
        const size_t n = size < room ? size : room;
        std::memcpy(out.buffer + out.position, bytes, n);
        publish_position(out, out.position + static_cast<std::sig_atomic_t>(n));
        bytes += n;
        size -= n;
        if (out.position == TEXT_BUFFER_SIZE) flush_recording_failure(out);
    }
}

}  // namespace

constexpr uint8_t SPACE = ' ';

void write_real(output_stream& out, ext80 value, int16_t width, int16_t fraction_digits) {
    const real_text text = format_real(value, fraction_digits);
    // Width 6 and a text of 4 bytes give 2 spaces; a longer text is never cut.
    for (int pad = width - text.length; pad > 0; --pad) append(out, &SPACE, 1);
    append(out, reinterpret_cast<const uint8_t*>(text.bytes), static_cast<size_t>(text.length));
}

void write_line_end(output_stream& out) {
    // Taken before the append: if the append's own hand-over fails, the buffer is left empty, so
    // the flush below writes nothing and the recorded error stays.
    const bool nothing_failed = pending_io_error == 0;
    static constexpr uint8_t CR_LF[2] = {'\r', '\n'};
    append(out, CR_LF, 2);
    if (nothing_failed && out.flush_at_line_end) flush_recording_failure(out);
}

}  // namespace solver
