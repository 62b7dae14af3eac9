#pragma once
// The generated standard input of a run (stdin_kind::generated_pipe), the same for
// either runner: input_bytes, then generated_repeats times generated_pattern, handed
// to `put` in blocks of some 64 KiB, until all is sent or `put` says (false) that the
// reader has gone.

#include <cstdint>
#include <string>

#include "run_program.h"

namespace solver::testing {

template <class Put>
void send_generated_input(const run_options& options, Put&& put) {
    std::string block;
    while (block.size() < (1u << 16)) block += options.generated_pattern;
    const uint64_t per_block = block.size() / options.generated_pattern.size();
    bool open = put(options.input_bytes);
    for (uint64_t left = options.generated_repeats; open && left > 0;) {
        const uint64_t n = left < per_block ? left : per_block;
        open = put(n == per_block ? block : block.substr(0, n * options.generated_pattern.size()));
        left -= n;
    }
}

}  // namespace solver::testing
