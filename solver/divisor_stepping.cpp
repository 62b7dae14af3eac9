#include "divisor_stepping.h"

#include <algorithm>
#include <cassert>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define SOLVER_HAS_X86_VECTORS 1
#endif

namespace solver {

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
// 32-bit bound. The lanes hold d, r, w and 2c + 1, never q. Every candidate d
// satisfies 2 <= lo <= d <= hi < 2^31, so r < d < 2^31, w < d' < 2^31 and s < 2^32;
// and 2c + 1 < 2^32 needs only c < 2^31, which the kernels' domain gives with room to
// spare: c <= q / (d - 1) < q < 2^31. (The division kernels, to which every flagged
// run goes, are what need the quotient itself below 2^31.) The update
// w + (2c + 1) - [b = 0] may wrap in between, but its exact value w + 2c + b = w' <
// d'' < 2^31 is what the 32-bit sum leaves. Every value fits an unsigned 32-bit lane;
// eight lanes share one 256-bit register.
//
// Coverage. The candidates hi down to lo fall into consecutive ranges, each searched
// in descending order before the next, lower one is begun:
// - the head [head_lo, hi], head_lo = max(lo, hi - STEPPING_HEAD + 1), by division;
// - blocks: a block with top candidate top and run length n > 0 is [top - L n + 1, top]
//   for L = STEPPING_LANES; its run j, 0 <= j < L, is [top - (j + 1) n + 1, top - j n],
//   so the runs are disjoint, adjacent and go down with j, and together make the
//   block. The first block's top is head_lo - 1, each next one's top the candidate
//   below the last block, and stepping_run_length gives n <= (top - lo + 1) / L, so a
//   block never reaches below lo;
// - the tail [lo, top] below the last block, by division, once stepping_run_length
//   gives 0 (at the latest when fewer than L * STEPPING_MIN_RUN candidates are left).
// So every candidate of [lo, hi] lies in exactly one range, and the ranges come in
// descending order (an empty head or tail when hi < lo + STEPPING_HEAD, or hi < lo,
// included). Within a block every run's candidates are all stepped, the first one's
// remainder included, and a run with no zero remainder and a steady c holds no
// divisor. The runs flagged are searched by division in increasing j, that is in
// descending order, and the first divisor found is returned; so the divisor returned
// is the largest one of [lo, hi], as the division kernel over the whole window finds.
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

// The layout above, for any division kernel and lane stepper.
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

// The lane steppers: one step of every lane is d -= 1, s = w + r, r = min(s, s - d),
// w += 2c + 1 - [r == s], as the invariant above says.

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

#if SOLVER_HAS_X86_VECTORS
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
#endif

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

// The kernels: the layout with a division kernel and a lane stepper each.

int64_t first_divisor_stepping_portable(uint64_t k, int64_t hi, int64_t lo) {
    return first_divisor_stepping<first_divisor_scalar, zero_lanes_portable>(k, hi, lo);
}

#if SOLVER_HAS_X86_VECTORS
int64_t first_divisor_stepping_avx2(uint64_t k, int64_t hi, int64_t lo) {
    return first_divisor_stepping<first_divisor_avx2, zero_lanes_avx2>(k, hi, lo);
}
#else
// No x86 vector units here: the portable kernel stands in, and is never chosen over itself.
int64_t first_divisor_stepping_avx2(uint64_t k, int64_t hi, int64_t lo) {
    return first_divisor_stepping_portable(k, hi, lo);
}
#endif

divisor_kernel best_divisor_kernel() {
    static const divisor_kernel chosen =
        machine_has_avx2_fma() ? first_divisor_stepping_avx2 : first_divisor_stepping_portable;
    return chosen;
}

}  // namespace solver
