/*
 * Reads x and n, replaces y by derive(y) up to n times and writes one line with y. Input is
 * checked for a pending failure before the first derive, and output after the line end. The
 * candidate count is a running global, so the steps measure their own share as a difference from
 * its value at entry. Faults pass through the steps as exceptions; only run_solver turns them into
 * a run-time error.
 */
#include "main_flow.h"

#include "binary64_layout.h"
#include "derive.h"
#include "divisor_search.h"
#include "fp_env.h"
#include "run_fault.h"
#include "stack_check.h"
#include "termination.h"

namespace solver {

steps_end run_test_steps(input_stream& in, output_stream& out, uint64_t candidate_budget,
                         fixed_points after_fixed_point) {
    stack_check(MAIN_FLOW_LOCALS, STACK_SIZE, failing_point::main_stack_check);
    const uint64_t candidates_at_start = candidates_passed;

    const double x = fp_store_double(read_real(in), failing_point::narrow_x);
    const int32_t k = read_integer(in);
    // 65537 becomes 1, and 40000 becomes -25536, for which the loop is skipped and x itself is
    // written.
    const int16_t n = static_cast<int16_t>(static_cast<uint16_t>(k));  // the low 16 bits, no range test
    skip_line(in);
    check_io(failing_point::check_input);

    double y = x;
    const int16_t limit = n;
    if (1 <= limit) {
        // The exit test stands before the increment, so a limit of 32767 ends the loop without
        // step passing the int16_t range.
        for (int16_t step = 1;; ++step) {
            const uint64_t before = candidates_passed;
            const double next = derive(y, MAIN_FLOW_STACK_FREE_AT_DERIVE);
            const bool fixed = binary64_encoding_of(next) == binary64_encoding_of(y);
            y = next;
            if (candidates_passed - candidates_at_start > candidate_budget) return steps_end::over_budget;
            if (step == limit) break;
            if (fixed && after_fixed_point == fixed_points::repeated) {
                // Within the budget so far; each later application passes `each`.
                const uint64_t each = candidates_passed - before, later = uint64_t(limit - step);
                const uint64_t room = candidate_budget - (candidates_passed - candidates_at_start);
                // Dividing avoids the product later * each, which could overflow. With room 10,
                // each 3 and later 5, 10 / 3 = 3 < 5: the fourth application brings 12 and passes
                // the budget.
                if (each != 0 && room / each < later) {  // the application room / each + 1 passes it
                    candidates_passed += (room / each + 1) * each;
                    return steps_end::over_budget;
                }
                candidates_passed += later * each;
                break;
            }
        }
    }

    write_real(out, ext_from_double(y), 3, 0);
    write_line_end(out);
    check_io(failing_point::check_output);
    return steps_end::answered;
}

void run_solver(const char* const* environment) {
    startup(environment);
    try {
        run_test_steps(standard_input, standard_output, NO_CANDIDATE_BUDGET);
    } catch (const run_fault& fault) {
        run_error(fault.error, fault.where);
    }
    stop_program(0, std::nullopt);
}

}  // namespace solver
