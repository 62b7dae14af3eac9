#include "divisor_kernel.h"

#include <cassert>

#include "cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SOLVER_HAS_X86_VECTORS 1
#endif

namespace solver {

int64_t first_divisor_scalar(uint64_t k, int64_t hi, int64_t lo) {
    assert(in_kernel_domain(k, hi, lo));
    const double kd = double(k);  // exact: k is a double's value
    for (int64_t i = hi; i >= lo; --i) {
        const auto t = static_cast<int64_t>(kd / double(i));
        if (int64_t(k) - t * i == 0) return i;
    }
    return lo - 1;
}

#if SOLVER_HAS_X86_VECTORS
// Eight candidates per step, in two vectors of four, lane 0 the largest; the first
// hit in descending order is the lowest set bit of the combined mask.
__attribute__((target("avx2,fma"))) int64_t first_divisor_avx2(uint64_t k, int64_t hi, int64_t lo) {
    assert(in_kernel_domain(k, hi, lo));
    const __m256d kd = _mm256_set1_pd(double(k));
    const __m256d step = _mm256_set1_pd(8.0);
    const __m256d zero = _mm256_setzero_pd();
    __m256d a = _mm256_setr_pd(double(hi), double(hi - 1), double(hi - 2), double(hi - 3));
    __m256d b = _mm256_sub_pd(a, _mm256_set1_pd(4.0));
    int64_t i = hi;
    for (; i - 7 >= lo; i -= 8) {
        const __m256d ta = _mm256_round_pd(_mm256_div_pd(kd, a), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256d tb = _mm256_round_pd(_mm256_div_pd(kd, b), _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
        const __m256d ra = _mm256_fnmadd_pd(ta, a, kd);  // k - t * i, exact
        const __m256d rb = _mm256_fnmadd_pd(tb, b, kd);
        const int hits = _mm256_movemask_pd(_mm256_cmp_pd(ra, zero, _CMP_EQ_OQ)) |
                         _mm256_movemask_pd(_mm256_cmp_pd(rb, zero, _CMP_EQ_OQ)) << 4;
        if (hits) return i - __builtin_ctz(unsigned(hits));
        a = _mm256_sub_pd(a, step);
        b = _mm256_sub_pd(b, step);
    }
    return first_divisor_scalar(k, i, lo);
}

bool machine_has_avx2_fma() { return processor_features().avx2_fma; }
#else
// No x86 vector units here: the scalar kernel stands in, and is never chosen over itself.
int64_t first_divisor_avx2(uint64_t k, int64_t hi, int64_t lo) { return first_divisor_scalar(k, hi, lo); }
bool machine_has_avx2_fma() { return false; }
#endif

}  // namespace solver
