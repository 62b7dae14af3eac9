#pragma once
// The words that the interface of the working format (ext80.h) and both of its
// implementations share besides the encoding: the sticky exception flags, and the
// rounding directions of the conversion to a 32-bit integer.

namespace solver {

// Sticky exception flags, at the bit positions of the x87 status word.
enum : unsigned {
    EXT_INVALID = 0x01,
    EXT_DIVIDE_BY_ZERO = 0x04,
    EXT_OVERFLOW = 0x08,
};

enum class ext_rounding { to_nearest_even, toward_zero };

}  // namespace solver
