#pragma once
// Operation-level vectors of the working format: operands, and the result bits and
// flags that the x87 unit delivers for them, rounding to nearest with ties to even.
// They are chosen for the hard cases of each operation: ties, carries into the
// exponent, subnormal operands and results, overflow, invalid operations and the
// default NaN, the choice between two NaNs, signaling NaNs and encodings that are no
// values of the format.
//
// The table itself, ext80_vectors.inc, is the output of tools/make_ext80_vectors.cpp,
// which asks the unit; do not edit it by hand. On x86 a test checks every vector
// against the unit again, and another checks that the generator still writes the
// same table; on every machine the working format of the build is checked against it.

#include <cstdint>

#include "ext80.h"

namespace solver::vectors {

enum class binary_op { add, sub, mul, div };
enum class unary_op { sqrt, round_to_integer };

struct binary_vector {
    binary_op op;
    ext80_bits a, b, result;
    unsigned flags;
};

struct unary_vector {
    unary_op op;
    ext80_bits a, result;
    unsigned flags;
};

struct to_double_vector {
    ext80_bits a;
    uint64_t result;  // the bits of the double
    unsigned flags;
};

struct from_double_vector {
    uint64_t a;  // the bits of the double
    ext80_bits result;
    unsigned flags;
};

// Both conversions of one operand: to nearest with ties to even, and toward zero.
struct to_int32_vector {
    ext80_bits a;
    int32_t nearest;
    unsigned nearest_flags;
    int32_t toward_zero;
    unsigned toward_zero_flags;
};

struct from_int32_vector {
    int32_t a;
    ext80_bits result;
};

struct comparison_vector {
    ext80_bits a, b;
    bool less, less_equal, equal;
};

#include "ext80_vectors.inc"

}  // namespace solver::vectors
