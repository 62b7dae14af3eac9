#include "divisor_search.h"

#include "fp_env.h"

namespace solver {

int32_t search_start(ext80 x) {
    const ext80 s = fp_sqrt(x, failing_point::derive_sqrt);
    return truncate_int32(s, failing_point::derive_start_truncation);
}

bool candidate_ends_search(ext80 x, int32_t i) {
    const ext80 v = fp_div(x, fp_load_int32(i, failing_point::derive_load_candidate), failing_point::derive_divide);
    const int32_t t = truncate_int32(v, failing_point::derive_quotient_truncation);
    const ext80 product = fp_mul(fp_load_int32(t, failing_point::derive_load_quotient), ext_from_int32(i),
                                 failing_point::derive_remainder);
    const ext80 r = ext_abs(fp_sub(x, product, failing_point::derive_remainder));
    return ext_less_equal(r, divisor_tolerance()) || i < 2;
}

int32_t literal_divisor_search(double x) {
    const ext80 xe = ext_from_double(x);
    int32_t i = search_start(xe);
    while (!candidate_ends_search(xe, i)) --i;
    return i;
}

int32_t divisor_search(double x) { return literal_divisor_search(x); }

}  // namespace solver
