#include "divisor_stepping.h"

#include <algorithm>
#include <cassert>
#include <cstring>
#include <iterator>
#include <type_traits>
#include <utility>

#include "cpu_features.h"

// The lanes are GCC vector types (vector_size), which GCC and clang map onto the
// registers of the target a function is compiled for, and onto plain integers where it
// has none. A compiler without them cannot build the stepping kernels.
#if !defined(__GNUC__)
#error "the stepping kernels need the vector types of GCC or clang"
#endif
#if defined(__x86_64__)
#define SOLVER_X86_KERNELS 1
#endif

// An empty instruction that takes a pointer in a register and gives it back, for all
// the compiler knows changed: what it points to must be read again after it, and no
// load through it is moved out of a loop. Where the vectors are plain integers
// (neither x86-64 nor ARM64) nothing is gained by it.
#if defined(__x86_64__) || defined(__aarch64__)
#define SOLVER_READ_AGAIN(pointer) __asm__("" : "+r"(pointer))
#else
#define SOLVER_READ_AGAIN(pointer) (void)(pointer)
#endif

namespace solver {

// Stepping: the remainder of k by consecutive candidates without a division.
//
// Invariant. At a candidate d, r = k mod d and q = floor(k / d), so k = q * d + r with
// 0 <= r < d. Going to d' = d - 1: k = q * d' + (q + r). Write q = c * d' + w with
// c = floor(q / d') and 0 <= w < d'; then q + r = c * d' + s with s = w + r, and
// 0 <= s <= (d' - 1) + d' < 2 * d' since r <= d - 1 = d'. So one conditional
// subtraction reduces s: r' = s - b * d' with b = [s >= d'], and q' = q + c + b. The
// next step needs w' = q' - c' * d'' with d'' = d' - 1 and c' = floor(q' / d''). As
// q' = c * d' + w + c + b = c * d'' + (w + 2c + b), w' = w + 2c + b whenever c' = c.
//
// The lanes carry neither r nor w but t = w + r - d' and g = w - d' (d' the candidate
// that the next step goes to), so that r = t - g. A step is
//     s = t + d',  r' = min(s, t),  g' = g + (2c + 2) - [t < 0],  t' = r' + g'
// with t and r' compared as unsigned 32-bit numbers. Indeed s = w + r; b = [s >= d'] =
// [t >= 0]; when t >= 0 the subtraction is due and r' = t = s - d' < s, and when t < 0
// its 32-bit pattern 2^32 + t lies above 2^31 > s, so r' = s. Then g' = w' - d'' =
// w + 2c + b - d' + 1 = g + 2c + 2 - [t < 0], and t' = w' + r' - d'' = r' + g', the
// pair for the step from d' to d''. The term [t < 0] is t's sign bit, taken as -1 or 0
// by an arithmetic shift by 31. The step's dependent chain is three operations long:
// t -> s -> r' -> t', and t -> the sign -> g' -> t'; the other operations (the next
// candidate, g + 2c + 2 added ahead of the sign, the minimum of the remainders) stand
// beside it, so the loop is bound by the processor's throughput, not by the chain.
//
// 32-bit bounds. Every candidate satisfies 2 <= lo <= d <= hi < 2^31, so r <= d' and
// w < d' give -d' <= t < d' < 2^31 (t fits a signed lane, its sign is b's complement),
// 0 <= s = t + d' < 2 * d' < 2^32 (an unsigned lane), and -d' <= g < 0. The constant
// 2c + 2 < 2^32 needs only c < 2^31 - 1, which the kernels' domain gives with room to
// spare: c <= q / (d - 1) < q < 2^31. The sums g + (2c + 2) and t + d' may wrap in
// between; their exact values lie in the ranges above, and 32-bit sums leave exact
// values modulo 2^32, so what the lanes hold is exact.
//
// The multiple c. The multiple of a step from d is floor(floor(k / d) / (d - 1)): its
// numerator grows and its denominator shrinks as d goes down, so c never decreases
// along a run. If c is the same at a run's first and last step, it is the same at
// every step, and every step above is exact. Each run is checked so before it is
// stepped, with two exact divisions at each end; a run that fails the check is
// searched by division instead, and its stepped values are never used. This needs
// only c < 2^31: the division kernels, to which every flagged run goes, are what need
// the quotient itself below 2^31.
//
// Coverage. The candidates hi down to lo fall into consecutive ranges, each searched
// in descending order before the next, lower one is begun:
// - the head [head_lo, hi], head_lo = max(lo, hi - STEPPING_HEAD + 1), by division;
// - blocks: a block with top candidate top and run length n > 0 is [top - L n + 1, top]
//   for a kernel of L lanes; its run j, 0 <= j < L, is [top - (j + 1) n + 1, top - j n],
//   so the runs are disjoint, adjacent and go down with j, and together make the
//   block. The first block's top is head_lo - 1, each next one's top the candidate
//   below the last block, and stepping_run_length gives n <= (top - lo + 1) / L, so a
//   block never reaches below lo;
// - the tail [lo, top] below the last block, by division, once stepping_run_length
//   gives 0 (at the latest when fewer than L * STEPPING_MIN_RUN candidates are left).
// So every candidate of [lo, hi] lies in exactly one range, and the ranges come in
// descending order (an empty head or tail when hi < lo + STEPPING_HEAD, or hi < lo,
// included). Within a block every run's candidates are all tested: the first one's
// remainder from the exact divisions that start the run, every later one's by a step.
// A run with no zero remainder and a steady c holds no divisor. The runs flagged are
// searched by division in increasing j, that is in descending order, and the first
// divisor found is returned; so the divisor returned is the largest one of [lo, hi], as
// the division kernel over the whole window finds.
//
// Flags. The lanes of a kernel stand in R registers of W lanes each, run j in lane
// j mod W of register j / W, and one minimum of the remainders serves all registers, so
// that the whole state stays in registers: a zero in lane e of any register flags lane
// e of every register. That flags more runs than hold a zero, never fewer, and only
// costs the division of the runs flagged in vain before the run with the divisor.
namespace {

// The state of L lanes, as the layout hands it to the lanes and takes it back.
template <int L>
struct stepping_lanes {
    uint32_t d[L];     // the candidate the lane stands at
    uint32_t t[L];     // w + r - (d - 1)
    uint32_t g[L];     // w - (d - 1)
    uint32_t step[L];  // 2c + 2
};

// The vector types of the lanes, four, eight and sixteen to a vector, with their signed
// counterparts for the arithmetic shift.
typedef uint32_t u32x4 __attribute__((vector_size(16)));
typedef int32_t i32x4 __attribute__((vector_size(16)));
#if SOLVER_X86_KERNELS
typedef uint32_t u32x8 __attribute__((vector_size(32)));
typedef int32_t i32x8 __attribute__((vector_size(32)));
typedef uint32_t u32x16 __attribute__((vector_size(64)));
typedef int32_t i32x16 __attribute__((vector_size(64)));
#endif

template <class V>
inline constexpr int WIDTH = int(sizeof(V) / sizeof(uint32_t));

#define SOLVER_INLINED __attribute__((always_inline))

// The one source of every kernel's lanes: takes every lane `steps` candidates down
// (the steps of the invariant above), leaving each lane's last t and g in the state;
// returns the runs (bit j for run j) that may have met a zero remainder after their
// first candidate: every run that did, and perhaps others (see Flags). It is inlined
// into a function compiled for each target, so that V lives in that target's
// registers: R registers of W lanes hold t and g (g with 2c + 2 added ahead), the
// candidates are one register d0 of the first W lanes and the distance of each other
// register's lanes from them, and the constants 2c + 2 are read where they lie.
template <class V, class S, int R>
[[gnu::always_inline]] inline uint64_t step_lanes(stepping_lanes<WIDTH<V> * R>& lanes, int64_t steps) {
    constexpr int W = WIDTH<V>;
    static_assert(W * R <= 64, "the flags are one 64-bit word");
    // Every register is reached by a constant index (the fold over I below), so that
    // the arrays become registers and no loop is left to unroll; every part is
    // inlined, so that all of it is compiled for the caller's target.
    return [&]<int... I>(std::integer_sequence<int, I...>) SOLVER_INLINED {
        V t[R], g_ahead[R];
        struct {
            V step[R];    // 2c + 2
            V offset[R];  // the distance of register v's candidates from d0's
        } constants;
        V d0;
        std::memcpy(&d0, lanes.d, sizeof(V));
        const auto load = [&](int v) SOLVER_INLINED {
            V d, g;
            std::memcpy(&d, lanes.d + W * v, sizeof(V));
            std::memcpy(&t[v], lanes.t + W * v, sizeof(V));
            std::memcpy(&g, lanes.g + W * v, sizeof(V));
            std::memcpy(&constants.step[v], lanes.step + W * v, sizeof(V));
            g_ahead[v] = g + constants.step[v];
            constants.offset[v] = d - d0;
        };
        (load(I), ...);
        V least = ~V{};
        for (int64_t n = 0; n < steps; ++n) {
            // The constants are read where they lie at every step, as operands of the
            // additions, so that the registers hold the state: the compiler could not
            // keep both in registers, and would rather carry part of the state through
            // memory.
            const auto* c = &constants;
            SOLVER_READ_AGAIN(c);
            d0 -= 1;  // the candidate stepped to, d'
            const auto step_register = [&](auto v) SOLVER_INLINED {
                const V next = v == 0 ? d0 : d0 + c->offset[v];
                const V sum = t[v] + next;
                const V r = sum < t[v] ? sum : t[v];
                const V g = g_ahead[v] + V(S(t[v]) >> 31);
                t[v] = r + g;
                g_ahead[v] = g + c->step[v];
                least = least < r ? least : r;
            };
            (step_register(std::integral_constant<int, I>{}), ...);
        }
        const auto store = [&](int v) SOLVER_INLINED {
            const V g = g_ahead[v] - constants.step[v];
            std::memcpy(lanes.t + W * v, &t[v], sizeof(V));
            std::memcpy(lanes.g + W * v, &g, sizeof(V));
        };
        (store(I), ...);
        uint32_t least_of_lane[W];
        std::memcpy(least_of_lane, &least, sizeof least_of_lane);
        uint64_t flags = 0;
        for (int e = 0; e < W; ++e)
            if (least_of_lane[e] == 0)
                for (int v = 0; v < R; ++v) flags |= uint64_t{1} << (W * v + e);
        return flags;
    }(std::make_integer_sequence<int, R>{});
}

// The layout above, for any division kernel and any lanes.
template <divisor_kernel divide, int L, uint64_t (*lanes_down)(stepping_lanes<L>&, int64_t)>
int64_t first_divisor_stepping(uint64_t k, int64_t hi, int64_t lo) {
    assert(in_kernel_domain(k, hi, lo));
    const int64_t head_lo = std::max(lo, hi - STEPPING_HEAD + 1);
    if (const int64_t found = divide(k, hi, head_lo); found >= head_lo) return found;
    int64_t top = head_lo - 1;
    for (int64_t length; (length = stepping_run_length(k, top, lo, L)) > 0; top -= L * length) {
        stepping_lanes<L> lanes;
        uint64_t flagged = 0;  // the runs over which c changes, or whose first candidate divides k
        for (int j = 0; j < L; ++j) {
            const auto first = uint64_t(top - j * length), last = first - uint64_t(length) + 1;
            const uint64_t q = k / first, c = q / (first - 1);
            const uint64_t r = k - q * first, w = q - c * (first - 1);
            if (r == 0 || k / (last + 1) / last != c) flagged |= uint64_t{1} << j;
            lanes.d[j] = uint32_t(first);
            lanes.t[j] = uint32_t(w + r - (first - 1));
            lanes.g[j] = uint32_t(w - (first - 1));
            lanes.step[j] = uint32_t(2 * c + 2);
        }
        [[maybe_unused]] const uint64_t unsure = flagged;
        flagged |= lanes_down(lanes, length - 1);
        for (int j = 0; j < L; ++j)  // the stepping was exact where c held: r = t - g
            assert(unsure >> j & 1 || lanes.t[j] - lanes.g[j] == k % uint64_t(top - j * length - length + 1));
        for (uint64_t rest = flagged; rest != 0; rest &= rest - 1) {
            const int j = __builtin_ctzll(rest);
            const int64_t first = top - j * length, last = first - length + 1;
            if (const int64_t found = divide(k, first, last); found >= last) return found;
        }
    }
    return divide(k, top, lo);
}

// The instances of the lanes, each compiled for its target. The stand-in compiles the
// AVX-512 kernel's lanes for AVX2: each vector of sixteen lanes is two registers there,
// and the state no longer fits them, so it runs slowly, but every lane, register and
// flag is as in the AVX-512 kernel.

uint64_t lanes_portable(stepping_lanes<32>& lanes, int64_t steps) { return step_lanes<u32x4, i32x4, 8>(lanes, steps); }

#if SOLVER_X86_KERNELS
[[gnu::target("avx2")]] uint64_t lanes_avx2(stepping_lanes<32>& lanes, int64_t steps) {
    return step_lanes<u32x8, i32x8, 4>(lanes, steps);
}

[[gnu::target("avx2,fma,avx512f")]] uint64_t lanes_avx512(stepping_lanes<64>& lanes, int64_t steps) {
    return step_lanes<u32x16, i32x16, 4>(lanes, steps);
}

[[gnu::target("avx2")]] uint64_t lanes_avx512_on_avx2(stepping_lanes<64>& lanes, int64_t steps) {
    return step_lanes<u32x16, i32x16, 4>(lanes, steps);
}
#endif

bool always() { return true; }

#if SOLVER_X86_KERNELS
bool has_avx512() { return processor_features().avx512f; }  // AVX2 and FMA included
#endif

// A kernel's row, its lane count taken from its lanes.
template <divisor_kernel divide, int L, uint64_t (*lanes_down)(stepping_lanes<L>&, int64_t)>
constexpr stepping_kernel kernel(const char* name, bool (*runs_here)(), bool may_be_chosen) {
    return {name, first_divisor_stepping<divide, L, lanes_down>, L, runs_here, may_be_chosen};
}

#if defined(__aarch64__)
constexpr const char* PORTABLE_NAME = "neon";  // the portable lanes: their four-lane vectors are NEON registers
#else
constexpr const char* PORTABLE_NAME = "portable";
#endif

const stepping_kernel KERNELS[] = {
#if SOLVER_X86_KERNELS
    kernel<first_divisor_avx2, 64, lanes_avx512>("avx512", has_avx512, true),
    kernel<first_divisor_avx2, 32, lanes_avx2>("avx2", machine_has_avx2_fma, true),
#endif
    kernel<first_divisor_scalar, 32, lanes_portable>(PORTABLE_NAME, always, true),
#if SOLVER_X86_KERNELS
    kernel<first_divisor_avx2, 64, lanes_avx512_on_avx2>("avx512_lanes_on_avx2", machine_has_avx2_fma, false),
#endif
};

// Below this many candidates the scalar division kernel searches a window at once,
// faster than the processor can be asked what it has: a small test never asks.
constexpr int64_t SMALL_WINDOW = 1024;

int64_t first_divisor_fastest(uint64_t k, int64_t hi, int64_t lo) {
    if (hi - lo < SMALL_WINDOW) return first_divisor_scalar(k, hi, lo);
    static const divisor_kernel chosen = [] {
        for (const stepping_kernel& kernel : KERNELS)
            if (kernel.may_be_chosen && kernel.runs_here()) return kernel.search;
        return divisor_kernel{first_divisor_scalar};  // not reached: the portable kernel runs everywhere
    }();
    return chosen(k, hi, lo);
}

}  // namespace

int64_t stepping_run_length(uint64_t k, int64_t top, int64_t lo, int lanes) {
    for (int64_t length = std::min(STEPPING_RUN, (top - lo + 1) / lanes); length >= STEPPING_MIN_RUN; length /= 2) {
        // The expected number of changes of c over a run is about 2 c length / d, since
        // c is about k / d^2: at most 1/16 here, c being largest at the block's bottom.
        const auto bottom = uint64_t(top - lanes * length + 1);
        const uint64_t c = k / bottom / (bottom - 1);
        if (32 * (c + 1) * uint64_t(length) <= bottom) return length;
    }
    return 0;
}

const std::vector<stepping_kernel>& stepping_kernels() {
    static const std::vector<stepping_kernel> kernels(std::begin(KERNELS), std::end(KERNELS));
    return kernels;
}

divisor_kernel best_divisor_kernel() { return first_divisor_fastest; }

}  // namespace solver
