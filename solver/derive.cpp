#include "derive.h"

#include "divisor_search.h"
#include "fp_env.h"
#include "main_flow.h"
#include "stack_check.h"

namespace solver {

namespace {
// What one call keeps in its frame across the recursive calls; P1 stays in the
// working format, in a register, and takes no stack.
struct derive_locals {
    int32_t i;
    double a;
    double q;
    double result;
};
}  // namespace

double derive_with_stack(double x, uint16_t stack_free) {
    stack_check(sizeof(derive_locals), stack_free, failing_point::derive_stack_check);
    const uint16_t inner_free = stack_free - sizeof(derive_locals) - CALL_FRAME_SIZE;

    const int32_t i = divisor_search(x);
    if (i < 2) return 1.0;

    // Product rule. The search ended with i >= 2, so x / i lies within
    // DIVISOR_TOLERANCE / i of the quotient truncated for that same i: rounding
    // gives that integer, and round_int32 cannot fail.
    const double a = i;
    const ext80 xe = ext_from_double(x);
    const double q = round_int32(fp_div(xe, fp_load_int32(i, failing_point::derive_round_cofactor),
                                        failing_point::derive_round_cofactor),
                                 failing_point::derive_round_cofactor);
    const ext80 p1 = fp_mul(ext_from_double(derive_with_stack(q, inner_free)), ext_from_double(a),
                            failing_point::derive_first_product);
    const ext80 p2 = fp_mul(ext_from_double(derive_with_stack(a, inner_free)), ext_from_double(q),
                            failing_point::derive_second_product);
    return fp_store_double(fp_add(p1, p2, failing_point::derive_sum), failing_point::derive_store_result);
}

double derive(double x) { return derive_with_stack(x, MAIN_FLOW_STACK_FREE_AT_DERIVE); }

}  // namespace solver
