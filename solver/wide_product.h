#pragma once
// The full 128-bit product of two 64-bit numbers, for the modular arithmetic of the
// factoring: the compiler's 128-bit integers where the target has them (GCC and clang
// on every 64-bit target), and a portable product of 32-bit halves elsewhere, which
// a test holds to the built-in one.

#include <cstdint>

namespace solver {

struct wide {
    uint64_t high, low;
    friend bool operator==(const wide& a, const wide& b) { return a.high == b.high && a.low == b.low; }
};

// a * b from four 32-bit partial products, each below 2^64. The middle column sums
// three numbers below 2^32, so it stays below 3 * 2^32; its carry goes to the high
// word, which holds the rest exactly since the whole product is below 2^128.
constexpr wide wide_product_portable(uint64_t a, uint64_t b) {
    const uint64_t a_lo = a & 0xFFFFFFFFu, a_hi = a >> 32, b_lo = b & 0xFFFFFFFFu, b_hi = b >> 32;
    const uint64_t ll = a_lo * b_lo, lh = a_lo * b_hi, hl = a_hi * b_lo, hh = a_hi * b_hi;
    const uint64_t middle = (ll >> 32) + (lh & 0xFFFFFFFFu) + (hl & 0xFFFFFFFFu);
    return {hh + (lh >> 32) + (hl >> 32) + (middle >> 32), (middle << 32) | (ll & 0xFFFFFFFFu)};
}

#if defined(__SIZEOF_INT128__)
inline constexpr bool WIDE_PRODUCT_BUILT_IN = true;
constexpr wide wide_product(uint64_t a, uint64_t b) {
    const unsigned __int128 p = static_cast<unsigned __int128>(a) * b;
    return {static_cast<uint64_t>(p >> 64), static_cast<uint64_t>(p)};
}
#else
inline constexpr bool WIDE_PRODUCT_BUILT_IN = false;
constexpr wide wide_product(uint64_t a, uint64_t b) { return wide_product_portable(a, b); }
#endif

}  // namespace solver
