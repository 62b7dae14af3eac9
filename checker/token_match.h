#pragma once
// The strict rule that an organiser may ask of the output validator, beside the
// task's own rule of the first integer: the output's tokens (the runs of bytes that
// are not white space) are the answer's tokens, one for one and byte for byte; the
// white space between them, before and after, is free. An answer in the exponent
// form (-9.15556748942539625E+0038) is then matched only by its own text.

#include <cstdint>
#include <istream>

namespace checker {

struct token_match {
    bool equal = false;        // the same tokens in the same order
    bool read_failed = false;  // a read of the output failed; `equal` is false then
    uint64_t token = 0;        // when not equal: the first token that differs, counted from 1
};

// Reads both streams side by side, a byte at a time through their buffers, and stops
// at the first byte that differs: memory stays bounded whatever the lengths.
token_match match_tokens(std::istream& output, std::istream& answer);

}  // namespace checker
