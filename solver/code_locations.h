#pragma once
// Every point of the solver at which a run can fail, and the location pair that its
// run-time error report names. A check (check_io, stack_check) is located right
// behind its call; a trapped floating-point exception at the operation that traps.

#include <array>
#include <cstdint>

namespace solver {

struct code_location {
    uint16_t segment;
    uint16_t offset;
    friend bool operator==(const code_location&, const code_location&) = default;
};

enum class failing_point : uint8_t {
    // main flow
    main_stack_check,
    narrow_x,              // the store of the value read into x
    check_input,           // check_io after the input statement
    check_output,          // check_io after the output statement
    final_hand_over,       // the flush of standard output when the program stops
    // derive
    derive_stack_check,
    derive_sqrt,
    derive_start_truncation,   // the start candidate truncated (software arithmetic traps here)
    derive_load_candidate,     // the candidate loaded for the division (pending flags trap here)
    derive_divide,
    derive_quotient_truncation,
    derive_load_quotient,      // the truncated quotient loaded for the product
    derive_remainder,
    derive_round_cofactor,
    derive_first_product,
    derive_second_product,
    derive_sum,
    derive_store_result,
};

inline constexpr int FAILING_POINT_COUNT = static_cast<int>(failing_point::derive_store_result) + 1;

// Segment 1 holds the main flow, segment 2 the derivative function; the offsets
// follow the order of the operations in the code.
inline constexpr std::array<code_location, FAILING_POINT_COUNT> LOCATIONS = {{
    {0x0001, 0x0012},  // main_stack_check
    {0x0001, 0x0031},  // narrow_x
    {0x0001, 0x0048},  // check_input
    {0x0001, 0x00A6},  // check_output
    {0x0001, 0x00B4},  // final_hand_over
    {0x0002, 0x000E},  // derive_stack_check
    {0x0002, 0x0022},  // derive_sqrt
    {0x0002, 0x002F},  // derive_start_truncation
    {0x0002, 0x0036},  // derive_load_candidate
    {0x0002, 0x003A},  // derive_divide
    {0x0002, 0x0047},  // derive_quotient_truncation
    {0x0002, 0x004E},  // derive_load_quotient
    {0x0002, 0x005C},  // derive_remainder
    {0x0002, 0x0095},  // derive_round_cofactor
    {0x0002, 0x00B3},  // derive_first_product
    {0x0002, 0x00CD},  // derive_second_product
    {0x0002, 0x00D1},  // derive_sum
    {0x0002, 0x00D5},  // derive_store_result
}};

constexpr code_location location_of(failing_point p) { return LOCATIONS[static_cast<int>(p)]; }

}  // namespace solver
