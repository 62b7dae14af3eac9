#pragma once
// The x87 unit itself, one instruction at a time in inline assembly: the reference
// for both implementations of the working format. Each call runs with extended
// precision and rounding to nearest, all exceptions masked, and reports the value
// and the invalid, division-by-zero and overflow flags that the instruction raised.

#include <cstdint>
#include <cstring>

#include "ext80.h"

#if !defined(__x86_64__) && !defined(__i386__)
#error "the x87 oracle needs an x86 machine"
#endif

namespace solver::testing {

struct x87_result {
    ext80_bits value;
    unsigned flags;
};

struct x87_int_result {
    int32_t value;
    unsigned flags;
};

struct x87_double_result {
    uint64_t bits;
    unsigned flags;
};

// The order of two operands; none of the three holds when they are unordered.
struct x87_order {
    bool less, less_equal, equal;
};

namespace detail {
struct alignas(16) x87_reg {
    uint8_t bytes[16];
};
inline x87_reg reg_of(ext80_bits b) {
    x87_reg r{};
    std::memcpy(r.bytes, &b.significand, 8);
    std::memcpy(r.bytes + 8, &b.sign_exponent, 2);
    return r;
}
inline ext80_bits bits_of(const x87_reg& r) {
    ext80_bits b{};
    std::memcpy(&b.significand, r.bytes, 8);
    std::memcpy(&b.sign_exponent, r.bytes + 8, 2);
    return b;
}
constexpr unsigned FLAG_MASK = 0x01 | 0x04 | 0x08;
inline const uint16_t NEAREST = 0x037F;     // extended precision, to nearest, all masked
inline const uint16_t TOWARD_ZERO = 0x0F7F;  // extended precision, toward zero, all masked
}  // namespace detail

// An encoding as the compiler's long double, which is the x87 format here, and back.
inline long double long_double_of(ext80_bits b) {
    long double v;
    std::memcpy(&v, detail::reg_of(b).bytes, sizeof v);
    return v;
}
inline ext80_bits bits_of_long_double(long double v) {
    detail::x87_reg r{};
    std::memcpy(r.bytes, &v, 10);
    return detail::bits_of(r);
}

// a OP b for OP one of the four basic operations.
#define SOLVER_X87_BINARY(name, instruction)                                                      \
    inline x87_result x87_##name(ext80_bits a, ext80_bits b) {                                    \
        detail::x87_reg x = detail::reg_of(a), y = detail::reg_of(b), r{};                        \
        uint16_t status;                                                                          \
        asm volatile("fldcw %[cw]\n\t fnclex\n\t fldt %[y]\n\t fldt %[x]\n\t " instruction        \
                     " %%st(1), %%st\n\t fstpt %[r]\n\t fnstsw %[s]\n\t fstp %%st(0)"              \
                     : [r] "=m"(r), [s] "=m"(status)                                              \
                     : [x] "m"(x), [y] "m"(y), [cw] "m"(detail::NEAREST)                          \
                     : "st", "st(1)");                                                            \
        return {detail::bits_of(r), status & detail::FLAG_MASK};                                  \
    }
SOLVER_X87_BINARY(add, "fadd")
SOLVER_X87_BINARY(sub, "fsub")
SOLVER_X87_BINARY(mul, "fmul")
SOLVER_X87_BINARY(div, "fdiv")
#undef SOLVER_X87_BINARY

#define SOLVER_X87_UNARY(name, instruction)                                                       \
    inline x87_result x87_##name(ext80_bits a) {                                                  \
        detail::x87_reg x = detail::reg_of(a), r{};                                               \
        uint16_t status;                                                                          \
        asm volatile("fldcw %[cw]\n\t fnclex\n\t fldt %[x]\n\t " instruction                      \
                     "\n\t fstpt %[r]\n\t fnstsw %[s]"                                            \
                     : [r] "=m"(r), [s] "=m"(status)                                              \
                     : [x] "m"(x), [cw] "m"(detail::NEAREST)                                      \
                     : "st");                                                                     \
        return {detail::bits_of(r), status & detail::FLAG_MASK};                                  \
    }
SOLVER_X87_UNARY(sqrt, "fsqrt")
SOLVER_X87_UNARY(round_to_integer, "frndint")
#undef SOLVER_X87_UNARY

inline x87_double_result x87_to_double(ext80_bits a) {
    detail::x87_reg x = detail::reg_of(a);
    uint64_t d;
    uint16_t status;
    asm volatile("fldcw %[cw]\n\t fnclex\n\t fldt %[x]\n\t fstpl %[d]\n\t fnstsw %[s]"
                 : [d] "=m"(d), [s] "=m"(status)
                 : [x] "m"(x), [cw] "m"(detail::NEAREST)
                 : "st");
    return {d, status & detail::FLAG_MASK};
}

// Loads a double (by its bits) or a 32-bit integer into the extended format.
#define SOLVER_X87_LOAD(name, type, instruction)                                                  \
    inline x87_result x87_##name(type v) {                                                        \
        detail::x87_reg r{};                                                                      \
        uint16_t status;                                                                          \
        asm volatile("fldcw %[cw]\n\t fnclex\n\t " instruction " %[v]\n\t"                        \
                     " fstpt %[r]\n\t fnstsw %[s]"                                               \
                     : [r] "=m"(r), [s] "=m"(status)                                              \
                     : [v] "m"(v), [cw] "m"(detail::NEAREST)                                      \
                     : "st");                                                                     \
        return {detail::bits_of(r), status & detail::FLAG_MASK};                                  \
    }
SOLVER_X87_LOAD(from_double, uint64_t, "fldl")
SOLVER_X87_LOAD(from_int32, int32_t, "fildl")
#undef SOLVER_X87_LOAD

inline x87_int_result x87_to_int32(ext80_bits a, bool toward_zero) {
    detail::x87_reg x = detail::reg_of(a);
    int32_t i;
    uint16_t status;
    asm volatile("fldcw %[cw]\n\t fnclex\n\t fldt %[x]\n\t fistpl %[i]\n\t fnstsw %[s]\n\t fldcw %[nearest]"
                 : [i] "=m"(i), [s] "=m"(status)
                 : [x] "m"(x), [cw] "m"(toward_zero ? detail::TOWARD_ZERO : detail::NEAREST),
                   [nearest] "m"(detail::NEAREST)
                 : "st");
    return {i, status & detail::FLAG_MASK};
}

// One unordered comparison: CF for below, ZF for equal, PF (with both) for unordered.
inline x87_order x87_compare(ext80_bits a, ext80_bits b) {
    detail::x87_reg x = detail::reg_of(a), y = detail::reg_of(b);
    uint8_t below, equal, unordered;
    asm volatile("fldcw %[cw]\n\t fnclex\n\t fldt %[y]\n\t fldt %[x]\n\t fucomip %%st(1), %%st\n\t"
                 " fstp %%st(0)\n\t setb %[below]\n\t sete %[equal]\n\t setp %[unordered]\n\t fnclex"
                 : [below] "=q"(below), [equal] "=q"(equal), [unordered] "=q"(unordered)
                 : [x] "m"(x), [y] "m"(y), [cw] "m"(detail::NEAREST)
                 : "st", "st(1)", "cc");
    if (unordered) return {false, false, false};
    return {bool(below), below || equal, bool(equal)};
}

}  // namespace solver::testing
