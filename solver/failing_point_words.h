#pragma once
// The cause of each failing point of code_locations.h in words, for the tools that
// quote a run-time error report to a person: "Runtime error 200 at 0002:003A." is
// the solver's, "(x below 1: no divisor candidate, division by zero)" what it means.
// The solver program itself never writes them.
//
// One row per failing point, in the order of failing_point, each naming its point:
// the static_asserts below stop the build when a point is added, removed or moved
// without its words. The words say which test reaches the point; the error number's
// own words (error_words) say what failed there.

#include <cstdint>
#include <string_view>

#include "code_locations.h"

namespace solver {

struct failing_point_words {
    failing_point point;
    std::string_view words;
};

// x is the test's value; the argument of derive is x at the first application and a
// derivative, at least 1, after it.
inline constexpr failing_point_words FAILING_POINT_WORDS[] = {
    {failing_point::main_stack_check, "no stack left for the main flow"},
    {failing_point::narrow_x, "x beyond the range of a double"},
    {failing_point::check_input, "the input is not x and n as numbers, or it could not be read"},
    {failing_point::check_output, "the answer could not be written"},
    {failing_point::final_hand_over, "standard output could not be flushed at the end"},
    {failing_point::derive_stack_check, "no stack left for the derivative's recursion"},
    {failing_point::derive_sqrt, "x negative: no square root"},
    {failing_point::derive_start_truncation, "an argument of 2^62 or more: its square root beyond a 32-bit candidate"},
    {failing_point::derive_load_candidate, "an argument of 2^62 or more: its square root beyond a 32-bit candidate"},
    {failing_point::derive_divide, "x below 1: no divisor candidate"},
    {failing_point::derive_quotient_truncation, "a quotient of the divisor search beyond 32 bits"},
    {failing_point::derive_load_quotient, "a quotient of the divisor search beyond 32 bits"},
    {failing_point::derive_remainder, "the remainder of the divisor search (it cannot fail)"},
    {failing_point::derive_round_cofactor, "the co-divisor (it cannot fail)"},
    {failing_point::derive_first_product, "a derivative beyond the 80-bit range (the first product)"},
    {failing_point::derive_second_product, "a derivative beyond the 80-bit range (the second product)"},
    {failing_point::derive_sum, "a derivative beyond the 80-bit range (the sum)"},
    {failing_point::derive_store_result, "a derivative beyond the range of a double"},
};

static_assert(sizeof FAILING_POINT_WORDS / sizeof FAILING_POINT_WORDS[0] == FAILING_POINT_COUNT,
              "every failing point has its words, and only those");

constexpr bool words_in_order() {
    for (int k = 0; k < FAILING_POINT_COUNT; ++k)
        if (static_cast<int>(FAILING_POINT_WORDS[k].point) != k || FAILING_POINT_WORDS[k].words.empty()) return false;
    return true;
}
static_assert(words_in_order(), "FAILING_POINT_WORDS lists the failing points in their order, none without words");

constexpr bool same_location(code_location a, code_location b) { return a.segment == b.segment && a.offset == b.offset; }

constexpr bool locations_distinct() {
    for (int a = 0; a < FAILING_POINT_COUNT; ++a)
        for (int b = a + 1; b < FAILING_POINT_COUNT; ++b)
            if (same_location(LOCATIONS[a], LOCATIONS[b])) return false;
    return true;
}
static_assert(locations_distinct(), "a report's location names one failing point, and so one cause");

// The words of the failing point at `where`, or empty when no point has that location.
constexpr std::string_view words_at(code_location where) {
    for (int k = 0; k < FAILING_POINT_COUNT; ++k)
        if (same_location(LOCATIONS[k], where)) return FAILING_POINT_WORDS[k].words;
    return {};
}

// What the error number says failed: the floating-point traps, the numeric format,
// the stack, a device fault; any other number is the platform's error code of a
// failed read or write.
constexpr std::string_view error_words(uint16_t error) {
    switch (error) {
        case 106: return "invalid numeric format";
        case 200: return "division by zero";
        case 202: return "stack exhausted";
        case 205: return "floating-point overflow or a conversion beyond 32 bits";
        case 207: return "invalid floating-point operation";
        default: return error >= 150 && error <= 181 ? "a device fault" : "a read or write failed";
    }
}

}  // namespace solver
