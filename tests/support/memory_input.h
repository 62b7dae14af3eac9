#pragma once
// An input text stream over bytes in memory, delivered in refills of a fixed size,
// optionally failing with an error number at a given refill.

#include <algorithm>
#include <cstring>
#include <string>

#include "text_input.h"

namespace solver::testing {

struct memory_source {
    std::string bytes;
    size_t chunk = TEXT_BUFFER_SIZE;
    size_t delivered = 0;
    int refills = 0;
    int fail_at_refill = -1;  // 0-based refill that fails
    int fail_errno = 5;

    static int refill(void* context, uint8_t* into, int capacity) {
        auto& s = *static_cast<memory_source*>(context);
        if (s.refills++ == s.fail_at_refill) return -s.fail_errno;
        const size_t n = std::min({s.chunk, size_t(capacity), s.bytes.size() - s.delivered});
        std::memcpy(into, s.bytes.data() + s.delivered, n);
        s.delivered += n;
        return int(n);
    }
};

inline input_stream stream_over(memory_source& source) { return input_stream_on(&memory_source::refill, &source); }

// Bytes the readers consumed: delivered, less what still waits in the buffer.
inline size_t consumed(const memory_source& source, const input_stream& in) {
    return source.delivered - (in.end - in.position);
}

}  // namespace solver::testing
