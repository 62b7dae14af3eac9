#include "digit_scan.h"

#include <cstdint>
#include <cstring>

#if defined(__x86_64__)
#include <emmintrin.h>  // SSE2: part of every x86-64 processor
#endif

namespace checker {

namespace {

// Eight bytes as one word, each byte a lane of 8 bits. A lane's top bit is a flag.
constexpr uint64_t TOP_BITS = 0x8080808080808080u;
constexpr uint64_t LOW_BITS = ~TOP_BITS;
constexpr uint64_t EACH_BYTE = 0x0101010101010101u;

uint64_t load_word(const char* p) {
    uint64_t w;
    std::memcpy(&w, p, sizeof w);
    return w;
}

// The top bit of each byte of w that is not a digit. With l = the byte's low seven
// bits (at most 7Fh, so no sum below carries into the next byte): l + 50h reaches 80h
// exactly when l >= 30h ('0'), and l + 46h exactly when l >= 3Ah (one above '9'). A
// byte is a digit when its own top bit is clear, the first sum's is set and the
// second's is clear.
uint64_t non_digit_flags(uint64_t w) {
    const uint64_t low = w & LOW_BITS;
    return (w | ~(low + 0x50 * EACH_BYTE) | (low + 0x46 * EACH_BYTE)) & TOP_BITS;
}

// The top bit of each non-zero byte of x: its low seven bits plus 7Fh reach 80h
// exactly when they are not all zero, and its own top bit is kept.
uint64_t non_zero_flags(uint64_t x) { return (((x & LOW_BITS) + LOW_BITS) | x) & TOP_BITS; }

// The position in memory of the first flagged byte of a word loaded by load_word. The
// bit scans of C++20's <bit> are the compiler's builtins, of which <bit> is made: the
// checker's single-file form (files/check.cpp of a Polygon package) is compiled by
// judging systems at g++'s default standard, gnu++17, which has no <bit>.
std::size_t first_flagged_byte(uint64_t flags) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    return std::size_t(__builtin_ctzll(flags)) / 8;
#elif defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
    return std::size_t(__builtin_clzll(flags)) / 8;
#else
#error "the byte order of the target is unknown"
#endif
}

}  // namespace

std::size_t leading_digits_portable(const char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8)
        if (const uint64_t flags = non_digit_flags(load_word(p + i)); flags != 0) return i + first_flagged_byte(flags);
    while (i < n && is_digit(p[i])) ++i;
    return i;
}

std::size_t common_leading_digits_portable(const char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 8 <= n; i += 8) {
        const uint64_t wa = load_word(a + i);
        if (const uint64_t flags = non_digit_flags(wa) | non_zero_flags(wa ^ load_word(b + i)); flags != 0)
            return i + first_flagged_byte(flags);
    }
    while (i < n && a[i] == b[i] && is_digit(a[i])) ++i;
    return i;
}

#if defined(__x86_64__)

namespace {

// Bit j set when byte j of v is not a digit. Adding 80h - '0' takes '0' to '9' onto
// the signed bytes -128 to -119 and every other byte above -119 (the addition is a
// bijection of the 256 byte values).
unsigned non_digit_bits(__m128i v) {
    const __m128i moved = _mm_add_epi8(v, _mm_set1_epi8(char(0x80 - '0')));
    return unsigned(_mm_movemask_epi8(_mm_cmpgt_epi8(moved, _mm_set1_epi8(-128 + 9))));
}

unsigned unequal_bits(__m128i a, __m128i b) { return ~unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(a, b))) & 0xFFFFu; }

__m128i load16(const char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }

}  // namespace

// 32 bytes a round, as two vectors, so that the loop is bound by the loads.
std::size_t leading_digits(const char* p, std::size_t n) {
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const unsigned bits = non_digit_bits(load16(p + i)) | non_digit_bits(load16(p + i + 16)) << 16;
        if (bits != 0) return i + std::size_t(__builtin_ctz(bits));
    }
    return i + leading_digits_portable(p + i, n - i);
}

std::size_t common_leading_digits(const char* a, const char* b, std::size_t n) {
    std::size_t i = 0;
    for (; i + 32 <= n; i += 32) {
        const __m128i a0 = load16(a + i), a1 = load16(a + i + 16);
        const unsigned bits = (non_digit_bits(a0) | unequal_bits(a0, load16(b + i))) |
                              (non_digit_bits(a1) | unequal_bits(a1, load16(b + i + 16))) << 16;
        if (bits != 0) return i + std::size_t(__builtin_ctz(bits));
    }
    return i + common_leading_digits_portable(a + i, b + i, n - i);
}

#else

std::size_t leading_digits(const char* p, std::size_t n) { return leading_digits_portable(p, n); }

std::size_t common_leading_digits(const char* a, const char* b, std::size_t n) {
    return common_leading_digits_portable(a, b, n);
}

#endif

}  // namespace checker
