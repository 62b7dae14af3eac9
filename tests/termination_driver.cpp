// Test driver of the termination sequence: termination_driver CODE SEGMENT OFFSET [TEXT]
// appends TEXT to the output stream (without a line end) and stops with exit code
// CODE and the location SEGMENT:OFFSET (hexadecimal); 0 0 means no location.

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "ext80.h"
#include "termination.h"
#include "text_output.h"

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    solver::startup(environ);
    if (argc > 4) {
        // Straight into the buffer: the stream itself has no text writer besides write_real.
        const size_t n = std::min<size_t>(std::strlen(argv[4]), solver::TEXT_BUFFER_SIZE);
        std::memcpy(solver::standard_output.buffer, argv[4], n);
        solver::standard_output.position = static_cast<int>(n);
    }
    const auto code = static_cast<uint16_t>(std::strtoul(argv[1], nullptr, 10));
    const solver::code_location where{static_cast<uint16_t>(std::strtoul(argv[2], nullptr, 16)),
                                      static_cast<uint16_t>(std::strtoul(argv[3], nullptr, 16))};
    solver::stop_program(code, where);
}
