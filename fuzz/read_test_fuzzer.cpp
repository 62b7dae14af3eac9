// The solver's reading of a test from any bytes, fed in refills of sizes chosen by
// the input: x, n and the recorded error must be those of one buffer-sized refill
// at a time, and the readers must stop at the same byte.
//
// Input: 8 bytes of refill sizes (each taken mod 128, plus 1, used in turn), then the
// bytes of standard input.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "text_input.h"

namespace {

using namespace solver;

struct scheduled_source {
    const uint8_t* bytes;
    size_t size;
    const uint8_t* sizes;  // 8 refill sizes
    size_t delivered = 0;
    int refills = 0;

    static int refill(void* context, uint8_t* into, int capacity) {
        auto& s = *static_cast<scheduled_source*>(context);
        size_t n = s.sizes ? size_t(s.sizes[s.refills % 8] % TEXT_BUFFER_SIZE) + 1 : size_t(capacity);
        ++s.refills;
        if (n > size_t(capacity)) n = size_t(capacity);
        if (n > s.size - s.delivered) n = s.size - s.delivered;
        for (size_t k = 0; k < n; ++k) into[k] = s.bytes[s.delivered + k];
        s.delivered += n;
        return int(n);
    }
};

struct reading {
    ext80_bits x;
    int32_t n;
    uint16_t error;
    size_t consumed;
    bool operator==(const reading&) const = default;
};

reading read_with(scheduled_source source) {
    pending_io_error = 0;
    ext_clear_flags();
    ext_raise(EXT_INVALID);  // pending from an earlier truncation: kept through the reading
    input_stream in = input_stream_on(&scheduled_source::refill, &source);
    const ext80 x = read_real(in);
    const int32_t n = read_integer(in);
    skip_line(in);
    const reading r{ext_to_bits(x), n, pending_io_error, source.delivered - (in.end - in.position)};
    if (ext_flags() != EXT_INVALID) std::abort();  // the conversions give the caller's flags back
    ext_clear_flags();
    pending_io_error = 0;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    ext_init();
    const reading whole = read_with({data + 8, size - 8, nullptr});
    const reading scheduled = read_with({data + 8, size - 8, data});
    if (!(whole == scheduled)) std::abort();
    return 0;
}
