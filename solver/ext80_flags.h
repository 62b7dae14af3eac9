#pragma once
// The words of the working format besides its encoding, the same for every
// implementation of it: the sticky exception flags, and the rounding directions of
// the conversion to a 32-bit integer.

namespace solver {

// Sticky exception flags, at the bit positions of the x87 status word.
enum : unsigned {
    EXT_INVALID = 0x01,
    EXT_DIVIDE_BY_ZERO = 0x04,
    EXT_OVERFLOW = 0x08,
};

enum class ext_rounding { to_nearest_even, toward_zero };

}  // namespace solver
