#include "divisor_kernel.h"

#include <algorithm>
#include <cassert>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SOLVER_HAS_X86_VECTORS 1
#endif

namespace solver {

namespace {

[[maybe_unused]] bool in_kernel_domain(uint64_t k, int64_t hi, int64_t lo) {
    return k < (uint64_t{1} << 62) && uint64_t(double(k)) == k && lo >= 2 && hi < (int64_t{1} << 31) &&
           int64_t(k >> 31) < lo;
}

}  // namespace

int64_t first_divisor_scalar(uint64_t k, int64_t hi, int64_t lo) {
    assert(in_kernel_domain(k, hi, lo));
    const double kd = double(k);  // exact: k is a double's value
    for (int64_t i = hi; i >= lo; --i) {
        const auto t = static_cast<int64_t>(kd / double(i));
        if (int64_t(k) - t * i == 0) return i;
    }
    return lo - 1;
}

// Stepping: the remainder of k by consecutive candidates without a division.
//
// Invariant. At a candidate d, r = k mod d and q = floor(k / d), so k = q * d + r with
// 0 <= r < d. Going to d' = d - 1: k = q * d' + (q + r). Write q = c * d' + w with
// c = floor(q / d') and 0 <= w < d'; then q + r = c * d' + s with s = w + r, and
// 0 <= s <= (d' - 1) + d' < 2 * d' since r <= d - 1 = d'. So one conditional
// subtraction reduces s: r' = s - b * d' with b = [s >= d'], and q' = q + c + b. In
// 32-bit unsigned arithmetic s - d' wraps to 2^32 + s - d' > s when s < d' (below),
// and is below s otherwise, so r' = min(s, s - d').
//
// The next step needs w' = q' - c' * d'' with d'' = d' - 1 and c' = floor(q' / d'').
// As q' = c * d' + w + c + b = c * d'' + (w + 2c + b), w' = w + 2c + b whenever
// c' = c. The multiple c of a step from d is floor(floor(k / d) / (d - 1)): its
// numerator grows and its denominator shrinks as d goes down, so c never decreases
// along a run. If c is the same at a run's first and last step, it is the same at
// every step, and every step above is exact. Each run is checked so before it is
// stepped, with two exact divisions at each end; a run that fails the check is
// searched by division instead, and its stepped values are never used.
//
// 32-bit bound. Every candidate d satisfies 2 <= lo <= d <= hi < 2^31, and every
// quotient q = floor(k / d) < 2^31 (the kernels' domain). So r < d < 2^31,
// w < d' < 2^31, s < 2^32, and 2c + 1 <= 2q + 1 < 2^32. The update w + (2c + 1) - [b = 0]
// may wrap in between, but its exact value w + 2c + b = w' < d'' < 2^31 is what the
// 32-bit sum leaves. Every value fits an unsigned 32-bit lane; eight lanes share one
// 256-bit register.
//
// A candidate divides k exactly when its stepped r is zero. Each run is stepped
// from its first candidate, whose r, q, c and w come from exact 64-bit divisions;
// a run that shows a zero (or failed the check) is searched again by division, runs
// in descending order, so the divisor returned and the candidates passed are the
// division kernel's.
namespace {

struct stepping_lanes {
    uint32_t d[STEPPING_LANES];     // the lane's candidate
    uint32_t r[STEPPING_LANES];     // k mod d
    uint32_t w[STEPPING_LANES];     // floor(k / d) - c * (d - 1)
    uint32_t step[STEPPING_LANES];  // 2c + 1
};

// Takes every lane `steps` candidates down, leaving each lane's last remainder in r;
// returns lanes (bit j for lane j) that may have met a zero remainder, the start
// candidate included: every lane that did, and perhaps others.
using lane_stepper = uint32_t (*)(stepping_lanes& lanes, int64_t steps);

uint32_t zero_lanes_portable(stepping_lanes& lanes, int64_t steps) {
    constexpr int L = STEPPING_LANES;
    // Local copies, which the compiler may keep in vector registers for the whole loop
    // instead of storing through the reference at every step.
    uint32_t d[L], r[L], w[L], step[L], least[L];
    std::copy_n(lanes.d, L, d);
    std::copy_n(lanes.r, L, r);
    std::copy_n(lanes.w, L, w);
    std::copy_n(lanes.step, L, step);
    std::copy_n(lanes.r, L, least);
    for (int64_t n = 0; n < steps; ++n) {
        for (int j = 0; j < L; ++j) {
            d[j] -= 1;
            const uint32_t sum = w[j] + r[j];
            r[j] = std::min(sum, sum - d[j]);
            w[j] += step[j] - uint32_t(r[j] == sum);
            least[j] = std::min(least[j], r[j]);
        }
    }
    std::copy_n(r, L, lanes.r);
    uint32_t zeros = 0;
    for (int j = 0; j < L; ++j) zeros |= uint32_t(least[j] == 0) << j;
    return zeros;
}

template <divisor_kernel divide, lane_stepper zero_lanes>
int64_t first_divisor_stepping(uint64_t k, int64_t hi, int64_t lo) {
    assert(in_kernel_domain(k, hi, lo));
    const int64_t head_lo = std::max(lo, hi - STEPPING_HEAD + 1);
    if (const int64_t found = divide(k, hi, head_lo); found >= head_lo) return found;
    int64_t top = head_lo - 1;
    for (int64_t length; (length = stepping_run_length(k, top, lo)) > 0; top -= STEPPING_LANES * length) {
        stepping_lanes lanes;
        uint32_t unsure = 0;  // the runs over which c changes
        for (int j = 0; j < STEPPING_LANES; ++j) {
            const auto first = uint64_t(top - j * length), last = first - uint64_t(length) + 1;
            const uint64_t q = k / first, c = q / (first - 1);
            if (k / (last + 1) / last != c) unsure |= 1u << j;
            lanes.d[j] = uint32_t(first);
            lanes.r[j] = uint32_t(k - q * first);
            lanes.w[j] = uint32_t(q - c * (first - 1));
            lanes.step[j] = uint32_t(2 * c + 1);
        }
        const uint32_t flagged = zero_lanes(lanes, length - 1) | unsure;
        for (int j = 0; j < STEPPING_LANES; ++j)  // the stepping was exact where c held
            assert(unsure >> j & 1 || lanes.r[j] == k % uint64_t(top - j * length - length + 1));
        for (uint32_t rest = flagged; rest != 0; rest &= rest - 1) {
            const int j = __builtin_ctz(rest);
            const int64_t first = top - j * length, last = first - length + 1;
            if (const int64_t found = divide(k, first, last); found >= last) return found;
        }
    }
    return divide(k, top, lo);
}

}  // namespace

int64_t stepping_run_length(uint64_t k, int64_t top, int64_t lo) {
    for (int64_t length = std::min(STEPPING_RUN, (top - lo + 1) / STEPPING_LANES); length >= STEPPING_MIN_RUN;
         length /= 2) {
        // The expected number of changes of c over a run is about 2 c length / d, since
        // c is about k / d^2: at most 1/16 here, c being largest at the block's bottom.
        const auto bottom = uint64_t(top - STEPPING_LANES * length + 1);
        const uint64_t c = k / bottom / (bottom - 1);
        if (32 * (c + 1) * uint64_t(length) <= bottom) return length;
    }
    return 0;
}

int64_t first_divisor_stepping_portable(uint64_t k, int64_t hi, int64_t lo) {
    return first_divisor_stepping<first_divisor_scalar, zero_lanes_portable>(k, hi, lo);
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

namespace {

// zero_lanes_portable, eight lanes to a register. One minimum serves all registers,
// so that the whole state stays in the sixteen vector registers: a zero in lane e of
// any register flags lane e of every register.
__attribute__((target("avx2"))) uint32_t zero_lanes_avx2(stepping_lanes& lanes, int64_t steps) {
    constexpr int V = STEPPING_LANES / 8;
    static_assert(STEPPING_LANES % 8 == 0);
    const auto at = [](uint32_t* p) { return reinterpret_cast<__m256i*>(p); };
    __m256i d[V], r[V], w[V], step[V];
    __m256i least = _mm256_set1_epi32(-1);
    for (int v = 0; v < V; ++v) {
        d[v] = _mm256_loadu_si256(at(lanes.d + 8 * v));
        r[v] = _mm256_loadu_si256(at(lanes.r + 8 * v));
        w[v] = _mm256_loadu_si256(at(lanes.w + 8 * v));
        step[v] = _mm256_loadu_si256(at(lanes.step + 8 * v));
        least = _mm256_min_epu32(least, r[v]);
    }
    const __m256i one = _mm256_set1_epi32(1);
    for (int64_t n = 0; n < steps; ++n) {
        for (int v = 0; v < V; ++v) {
            d[v] = _mm256_sub_epi32(d[v], one);
            const __m256i sum = _mm256_add_epi32(w[v], r[v]);
            r[v] = _mm256_min_epu32(sum, _mm256_sub_epi32(sum, d[v]));
            w[v] = _mm256_add_epi32(_mm256_add_epi32(w[v], step[v]), _mm256_cmpeq_epi32(r[v], sum));
            least = _mm256_min_epu32(least, r[v]);
        }
    }
    for (int v = 0; v < V; ++v) _mm256_storeu_si256(at(lanes.r + 8 * v), r[v]);
    const __m256i zero = _mm256_cmpeq_epi32(least, _mm256_setzero_si256());
    const auto zeros = uint32_t(_mm256_movemask_ps(_mm256_castsi256_ps(zero)));
    uint32_t flagged = 0;
    for (int v = 0; v < V; ++v) flagged |= zeros << (8 * v);
    return flagged;
}

}  // namespace

int64_t first_divisor_stepping_avx2(uint64_t k, int64_t hi, int64_t lo) {
    return first_divisor_stepping<first_divisor_avx2, zero_lanes_avx2>(k, hi, lo);
}

bool machine_has_avx2_fma() { return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma"); }
#else
// No x86 vector units here: the portable kernels stand in, and are never chosen over themselves.
int64_t first_divisor_avx2(uint64_t k, int64_t hi, int64_t lo) { return first_divisor_scalar(k, hi, lo); }
int64_t first_divisor_stepping_avx2(uint64_t k, int64_t hi, int64_t lo) {
    return first_divisor_stepping_portable(k, hi, lo);
}
bool machine_has_avx2_fma() { return false; }
#endif

divisor_kernel best_divisor_kernel() {
    static const divisor_kernel chosen =
        machine_has_avx2_fma() ? first_divisor_stepping_avx2 : first_divisor_stepping_portable;
    return chosen;
}

}  // namespace solver
