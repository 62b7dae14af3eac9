#include "main_flow.h"

#include "derive.h"
#include "fp_env.h"
#include "run_fault.h"
#include "stack_check.h"
#include "termination.h"
#include "text_input.h"
#include "text_output.h"

namespace solver {

void run_solver(const char* const* environment) {
    startup(environment);
    try {
        stack_check(MAIN_FLOW_LOCALS, STACK_SIZE, failing_point::main_stack_check);

        const double x = fp_store_double(read_real(standard_input), failing_point::narrow_x);
        const int32_t k = read_integer(standard_input);
        const int16_t n = static_cast<int16_t>(static_cast<uint16_t>(k));  // the low 16 bits, no range test
        skip_line(standard_input);
        check_io(failing_point::check_input);

        double y = x;
        const int16_t limit = n;
        if (1 <= limit) {
            for (int16_t step = 1;; ++step) {
                y = derive(y, MAIN_FLOW_STACK_FREE_AT_DERIVE);
                if (step == limit) break;
            }
        }

        write_real(standard_output, ext_from_double(y), 3, 0);
        write_line_end(standard_output);
        check_io(failing_point::check_output);
    } catch (const run_fault& fault) {
        run_error(fault.error, fault.where);
    }
    stop_program(0, std::nullopt);
}

}  // namespace solver
