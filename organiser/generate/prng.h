#pragma once
// The generator's source of numbers: splitmix64, a fixed sequence of 64-bit words
// from a seed in explicit unsigned arithmetic (wrapping modulo 2^64), so that a seed
// gives the same numbers with every compiler, library and machine. Draws from a
// range reject the words beyond the range's last whole multiple, and use no floating
// point and no library distribution (whose algorithms differ between libraries).
// A caller draws once a statement (or in a braced list, which is evaluated in order):
// the order in which the arguments of one call are evaluated differs between
// compilers and machines, and two draws there would swap.

#include <bit>
#include <cstdint>

namespace organiser {

struct prng {
    uint64_t state;
};

inline uint64_t next_word(prng& g) {
    uint64_t z = (g.state += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Uniform in [0, bound), bound > 0. Of the 2^64 words, the last 2^64 mod bound would
// favour the low results; they are drawn again.
inline uint64_t below(prng& g, uint64_t bound) {
    const uint64_t rejected = (0 - bound) % bound;  // 2^64 mod bound
    for (;;) {
        const uint64_t w = next_word(g);
        if (w >= rejected) return (w - rejected) % bound;
    }
}

// Uniform in [lo, hi], lo <= hi.
inline int64_t between(prng& g, int64_t lo, int64_t hi) {
    const uint64_t span = uint64_t(hi) - uint64_t(lo);  // modulo 2^64: exact for lo <= hi
    const uint64_t offset = span == UINT64_MAX ? next_word(g) : below(g, span + 1);
    return int64_t(uint64_t(lo) + offset);
}

// In [lo, hi] with every bit length of the distance from lo equally likely, so that
// small and large values both come up: lo + a number of a random bit length.
inline int64_t spread_between(prng& g, int64_t lo, int64_t hi) {
    const uint64_t span = uint64_t(hi) - uint64_t(lo);
    const int bits = int(std::bit_width(span));
    const int length = int(below(g, uint64_t(bits) + 1));  // 0 .. bits
    const uint64_t top = length == 64 ? UINT64_MAX : (uint64_t{1} << length) - 1;
    const uint64_t limit = top < span ? top : span;
    const uint64_t offset = limit == UINT64_MAX ? next_word(g) : below(g, limit + 1);
    return int64_t(uint64_t(lo) + offset);
}

}  // namespace organiser
