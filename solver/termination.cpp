#include "termination.h"

#include <cstring>

#include "arithmetic_mode.h"
#include "ext80.h"
#include "process_signals.h"
#include "standard_io.h"
#include "text_input.h"
#include "text_output.h"

namespace solver {

namespace {

constexpr uint8_t INTERRUPT_EXIT_CODE = 255;

// Ctrl-C: what is buffered goes out, no report, exit status 255. Only the calls that
// a signal handler may make.
void break_handler() {
    write_standard_output(standard_output.buffer, static_cast<size_t>(published_position(standard_output)));
    end_process(INTERRUPT_EXIT_CODE);
}

}  // namespace

void startup(const char* const* environment) {
    take_over_interrupt(break_handler);
    // A write that the system refuses must come back as its error number, so that the
    // lost answer is reported: not as a death by signal, whether the pipe's reader has
    // gone (EPIPE) or a file-size limit is reached (EFBIG), nor as a question to the
    // user (a device fault on Windows).
    keep_refused_writes_as_errors();

    standard_input = standard_input_stream();
    standard_output = standard_output_stream();

    set_arithmetic_mode(arithmetic_mode_from_environment(environment));
    ext_init();
}

std::array<char, REPORT_LENGTH> run_error_report(uint16_t exit_code, code_location where) {
    std::array<char, REPORT_LENGTH> r{};
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::memcpy(r.data(), "Runtime error ", 14);
    const unsigned number = exit_code % 256;
    r[14] = char('0' + number / 100);
    r[15] = char('0' + number / 10 % 10);
    r[16] = char('0' + number % 10);
    std::memcpy(r.data() + 17, " at ", 4);
    for (int k = 0; k < 4; ++k) {
        r[size_t(21 + k)] = HEX[(where.segment >> (12 - 4 * k)) & 0xF];
        r[size_t(26 + k)] = HEX[(where.offset >> (12 - 4 * k)) & 0xF];
    }
    r[25] = ':';
    std::memcpy(r.data() + 30, ".\r\n", 3);
    return r;
}

void stop_program(uint16_t exit_code, std::optional<code_location> where) {
    // No interrupt may run a second flush from here on; it stays held until the end.
    hold_interrupt();

    if (where && where->segment == 0 && where->offset == 0) where.reset();
    if (const int error = flush_output(standard_output); error != 0 && exit_code == 0) {
        exit_code = static_cast<uint16_t>(-error);
        where = location_of(failing_point::final_hand_over);
    }
    give_back_interrupt();

    if (where) {
        const auto report = run_error_report(exit_code, *where);
        write_standard_output(reinterpret_cast<const uint8_t*>(report.data()), report.size());
    }
    end_process(static_cast<uint8_t>(exit_code % 256));
}

void run_error(uint16_t error, failing_point where) { stop_program(error, location_of(where)); }

}  // namespace solver
