#include "derive.h"

#include <iterator>

#include "binary64_layout.h"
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

// The calls of one application that have returned, each with what its whole
// recursion passed: derive is a pure function of its argument and the stack free at
// its entry (the mode is fixed for the run, the working settings are in force at every
// entry, and a call that returns leaves no flag pending that traps), so a call with
// the same two returns the same value after passing the same candidates. The divisor
// tree of an argument holds the same value many times (powers of its primes, in
// several branches); each is derived once. A call that fails ends the run, so only
// calls that return are kept. Kept for one application only, so that every
// application makes its searches, as the main flow's loop makes every application.
struct derived_call {
    double x;
    uint16_t stack_free;
    double result;
    uint64_t candidates;
};

// An argument below 2^62 splits into at most 61 prime factors, so its tree has at
// most 121 calls.
struct application {
    derived_call calls[128];
    int count = 0;
};

double derive_in(double x, uint16_t stack_free, application& done);

double derive_once(double x, uint16_t stack_free, application& done) {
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
    const ext80 p1 = fp_mul(ext_from_double(derive_in(q, inner_free, done)), ext_from_double(a),
                            failing_point::derive_first_product);
    const ext80 p2 = fp_mul(ext_from_double(derive_in(a, inner_free, done)), ext_from_double(q),
                            failing_point::derive_second_product);
    return fp_store_double(fp_add(p1, p2, failing_point::derive_sum), failing_point::derive_store_result);
}

double derive_in(double x, uint16_t stack_free, application& done) {
    for (int k = done.count; k-- > 0;) {
        const derived_call& c = done.calls[k];
        if (c.stack_free == stack_free && binary64_encoding_of(c.x) == binary64_encoding_of(x)) {
            candidates_passed += c.candidates;
            return c.result;
        }
    }
    const uint64_t candidates_before = candidates_passed;
    const double result = derive_once(x, stack_free, done);
    if (done.count < int(std::size(done.calls)))
        done.calls[done.count++] = {x, stack_free, result, candidates_passed - candidates_before};
    return result;
}

}  // namespace

double derive(double x, uint16_t stack_free) {
    application done;
    return derive_in(x, stack_free, done);
}

}  // namespace solver
