#pragma once
// Every point of the solver at which a run can fail, and the location pair that its
// run-time error report names. A check (check_io, stack_check) is located right
// behind its call; a trapped floating-point exception at the operation that traps.
//
// SOLVER_FAILING_POINTS is the one table: adding a failing point is adding one row.
// Segment 1 holds the main flow, segment 2 the derivative function; the offsets
// follow the order of the operations in the code. Several operations share a point
// only where none of them can fail, as its row says.

#include <cstdint>

namespace solver {

struct code_location {
    uint16_t segment;
    uint16_t offset;
    // Written out, not defaulted, so that the sources stay C++17 for judges that
    // compile at that standard.
    friend constexpr bool operator==(const code_location& a, const code_location& b) {
        return a.segment == b.segment && a.offset == b.offset;
    }
    friend constexpr bool operator!=(const code_location& a, const code_location& b) { return !(a == b); }
};

// POINT(name, segment, offset)
#define SOLVER_FAILING_POINTS(POINT)                                                              \
    /* main flow */                                                                               \
    POINT(main_stack_check, 0x0001, 0x0012)                                                       \
    POINT(narrow_x, 0x0001, 0x0031)         /* the store of the value read into x */              \
    POINT(check_input, 0x0001, 0x0048)      /* check_io after the input statement */              \
    POINT(check_output, 0x0001, 0x00A6)     /* check_io after the output statement */             \
    POINT(final_hand_over, 0x0001, 0x00B4)  /* the flush of standard output at the stop */        \
    /* derive */                                                                                  \
    POINT(derive_stack_check, 0x0002, 0x000E)                                                     \
    POINT(derive_sqrt, 0x0002, 0x0022)                                                            \
    /* the start candidate truncated: the emulator's rules trap here */                           \
    POINT(derive_start_truncation, 0x0002, 0x002F)                                                \
    /* the candidate loaded for the division: a flag pending from the start truncation */         \
    /* traps here under the unit's rules */                                                       \
    POINT(derive_load_candidate, 0x0002, 0x0036)                                                  \
    POINT(derive_divide, 0x0002, 0x003A)                                                          \
    POINT(derive_quotient_truncation, 0x0002, 0x0047)                                             \
    /* the truncated quotient loaded for the product: a pending flag traps here */                \
    POINT(derive_load_quotient, 0x0002, 0x004E)                                                   \
    /* the product t * i and the difference x - t * i. Neither can fail: the load of t */         \
    /* has trapped any pending flag, so x / i was finite and below 2^31 in magnitude, */          \
    /* and t * i and x - t * i stay far inside the finite range */                                \
    POINT(derive_remainder, 0x0002, 0x005C)                                                       \
    /* the load of i, x / i and round_int32 for the co-divisor; none can fail (derive.cpp) */     \
    POINT(derive_round_cofactor, 0x0002, 0x0095)                                                  \
    POINT(derive_first_product, 0x0002, 0x00B3)                                                   \
    POINT(derive_second_product, 0x0002, 0x00CD)                                                  \
    POINT(derive_sum, 0x0002, 0x00D1)                                                             \
    POINT(derive_store_result, 0x0002, 0x00D5)

#define SOLVER_FAILING_POINT_NAME(name, segment, offset) name,
#define SOLVER_FAILING_POINT_LOCATION(name, segment, offset) {segment, offset},

enum class failing_point : uint8_t { SOLVER_FAILING_POINTS(SOLVER_FAILING_POINT_NAME) };

// Indexed by failing_point: both are made from the same rows, in the same order.
inline constexpr code_location LOCATIONS[] = {SOLVER_FAILING_POINTS(SOLVER_FAILING_POINT_LOCATION)};
inline constexpr int FAILING_POINT_COUNT = sizeof LOCATIONS / sizeof LOCATIONS[0];

#undef SOLVER_FAILING_POINT_NAME
#undef SOLVER_FAILING_POINT_LOCATION
#undef SOLVER_FAILING_POINTS

constexpr code_location location_of(failing_point p) { return LOCATIONS[static_cast<int>(p)]; }

}  // namespace solver
