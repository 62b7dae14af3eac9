#include "in_process_run.h"

#include <cstring>

#include "divisor_search.h"
#include "ext80.h"
#include "run_fault.h"
#include "text_io.h"

namespace solver {

namespace {

struct memory_input {
    std::string_view bytes;
    size_t delivered;
};

int refill_from_memory(void* context, uint8_t* into, int capacity) {
    auto& source = *static_cast<memory_input*>(context);
    size_t n = source.bytes.size() - source.delivered;
    if (n > size_t(capacity)) n = size_t(capacity);
    std::memcpy(into, source.bytes.data() + source.delivered, n);
    source.delivered += n;
    return int(n);
}

int hand_over_to_string(void* context, const uint8_t* bytes, size_t size) {
    static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), size);
    return 0;
}

// What the run changes of the library's global state, given back however it ends.
struct saved_state {
    uint16_t io_error = pending_io_error;
    arithmetic_mode mode = arithmetic_mode_in_force();
    ext_settings settings = ext_save_settings();
    uint64_t candidates = candidates_passed;

    ~saved_state() {
        pending_io_error = io_error;
        set_arithmetic_mode(mode);
        ext_restore_settings(settings);
        candidates_passed = candidates;
    }
};

}  // namespace

in_process_outcome run_test_in_process(std::string_view input, arithmetic_mode mode, uint64_t candidate_budget) {
    const saved_state saved;
    // As start-up leaves them: nothing failed yet, the mode chosen, the working
    // settings in force with clear flags.
    pending_io_error = 0;
    set_arithmetic_mode(mode);
    ext_init();

    memory_input source{input, 0};
    input_stream in = input_stream_on(&refill_from_memory, &source);
    std::string written;
    // Not a character device: the line is handed over at the end, as to a file.
    output_stream out = output_stream_on(&hand_over_to_string, &written, false);

    in_process_outcome outcome{in_process_end::answer, {}, 0, {0, 0}, 0};
    try {
        if (run_test_steps(in, out, candidate_budget, fixed_points::repeated) == steps_end::answered) {
            flush_output(out);  // the hand-over of the stop: into memory it cannot fail
            outcome.answer = std::move(written);
        } else {
            outcome.end = in_process_end::over_budget;
        }
    } catch (const run_fault& fault) {
        outcome.end = in_process_end::run_error;
        outcome.error = fault.error;
        outcome.where = location_of(fault.where);
    }
    outcome.candidates = candidates_passed - saved.candidates;
    return outcome;
}

}  // namespace solver
