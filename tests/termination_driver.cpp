// Test driver of the termination sequence and of the interrupt:
//
//   termination_driver CODE SEGMENT OFFSET [TEXT]
//       buffers TEXT (without a line end) and stops with exit code CODE and the
//       location SEGMENT:OFFSET (hexadecimal); 0 0 means no location.
//   termination_driver interrupt TEXT
//       buffers TEXT, then the interrupt arrives.
//   termination_driver interrupt-after-write TEXT
//       writes TEXT and a line end to standard output as to a character device, and the
//       interrupt arrives right after the hand-over's write has returned, before the
//       hand-over is complete.
//   termination_driver character-device -
//       ends with status 1 when the output stream, set up at start-up, hands over at
//       the line end (standard output a character device, or not open), else 0.
//   termination_driver first-write-fails TEXT
//       buffers TEXT and stops normally; the hand-over of the buffer fails with EIO,
//       and the report that follows is written as ever.

#ifdef _WIN32
#include <windows.h>
#endif

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "ext80.h"
#include "standard_io.h"
#include "termination.h"
#include "text_output.h"

namespace {

// Straight into the buffer: the stream itself has no text writer besides write_real.
// Two bytes stay free for the line end of interrupt-after-write.
void buffer_text(const char* text) {
    const size_t n = std::min<size_t>(std::strlen(text), solver::TEXT_BUFFER_SIZE - 2);
    std::memcpy(solver::standard_output.buffer, text, n);
    solver::standard_output.position = static_cast<int>(n);
}

int fail_with_eio(void*, const uint8_t*, size_t) { return -EIO; }

// The user interrupt, as the platform delivers it. SIGINT runs its handler before
// raise returns (or, held, when the hold is released). On Windows, Ctrl-C on a console
// of the driver's own, which no other process shares, reaches the console control
// handler on a thread of its own: the driver gives that thread a second to arrive at
// the hold. The standard handles stay the ones the driver was started with.
void interrupt() {
#ifdef _WIN32
    const HANDLE in = GetStdHandle(STD_INPUT_HANDLE), out = GetStdHandle(STD_OUTPUT_HANDLE),
                 err = GetStdHandle(STD_ERROR_HANDLE);
    FreeConsole();
    AllocConsole();
    SetStdHandle(STD_INPUT_HANDLE, in);
    SetStdHandle(STD_OUTPUT_HANDLE, out);
    SetStdHandle(STD_ERROR_HANDLE, err);
    GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    Sleep(1000);
#else
    raise(SIGINT);
#endif
}

int write_then_interrupt(void*, const uint8_t* bytes, size_t size) {
    const int error = solver::write_standard_output(bytes, size);
    interrupt();
    return error;
}

}  // namespace

int main(int argc, char** argv, char** environment) {
    if (argc < 3) return 2;
    solver::startup(environment);
    const std::string_view mode = argv[1];
    if (mode == "interrupt") {
        buffer_text(argv[2]);
        interrupt();
        return 3;  // the handler ends the process first
    }
    if (mode == "interrupt-after-write") {
        solver::standard_output = solver::output_stream_on(write_then_interrupt, nullptr, true);
        buffer_text(argv[2]);
        solver::write_line_end(solver::standard_output);
        solver::stop_program(0, std::nullopt);  // reached only when the interrupt is lost
    }
    if (mode == "character-device") return solver::standard_output.flush_at_line_end ? 1 : 0;
    if (mode == "first-write-fails") {
        solver::standard_output = solver::output_stream_on(fail_with_eio, nullptr, false);
        buffer_text(argv[2]);
        solver::stop_program(0, std::nullopt);
    }
    if (argc < 4) return 2;
    if (argc > 4) buffer_text(argv[4]);
    const auto code = static_cast<uint16_t>(std::strtoul(argv[1], nullptr, 10));
    const solver::code_location where{static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 16)),
                                      static_cast<uint16_t>(std::strtoul(argv[3], nullptr, 16))};
    solver::stop_program(code, where);
}
