#include "derive.h"

#include "divisor_search.h"
#include "fp_env.h"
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

double derive(double x, uint16_t stack_free) {
    stack_check(sizeof(derive_locals), stack_free, failing_point::derive_stack_check);
    const uint16_t inner_free = stack_free_in_callee(stack_free, sizeof(derive_locals));

    const int32_t i = divisor_search(x);
    if (i < 2) return 1.0;

    // Product rule. None of the three steps of q can fail, so they share one failing
    // point: no flag is pending when the search has ended, x / i of a finite x by an
    // i >= 2 neither overflows nor divides by zero, and x / i lies within
    // DIVISOR_TOLERANCE / i of the quotient truncated for that same i, so rounding
    // gives that integer and round_int32 stays in range.
    const double a = i;
    const ext80 xe = ext_from_double(x);
    const double q = round_int32(fp_div(xe, fp_load_int32(i, failing_point::derive_round_cofactor),
                                        failing_point::derive_round_cofactor),
                                 failing_point::derive_round_cofactor);
    const ext80 p1 = fp_mul(ext_from_double(derive(q, inner_free)), ext_from_double(a),
                            failing_point::derive_first_product);
    const ext80 p2 = fp_mul(ext_from_double(derive(a, inner_free)), ext_from_double(q),
                            failing_point::derive_second_product);
    return fp_store_double(fp_add(p1, p2, failing_point::derive_sum), failing_point::derive_store_result);
}

}  // namespace solver
