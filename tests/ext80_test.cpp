// The working format of this build against the x87 unit itself, operation by
// operation: every value bit for bit, and the invalid, division-by-zero and overflow
// flags, over operands built to stress the rounding.
//
// SOLVER_EXT80_OPERANDS sets the operands per operation: one million in the unit
// tests, 10^8 in the long tier that the CMake option SOLVER_LONG_TESTS builds.

#include <gtest/gtest.h>

#include <bit>
#include <random>

#include "ext80.h"

#if defined(__x86_64__) || defined(__i386__)  // the reference is the x87 unit itself
#include "x87_oracle.h"

namespace solver {
namespace {

using namespace solver::testing;

#ifndef SOLVER_EXT80_OPERANDS
#define SOLVER_EXT80_OPERANDS 1000000
#endif

constexpr uint64_t operand_count() { return SOLVER_EXT80_OPERANDS; }

// Operands of every kind: random bit patterns; sparse and dense significands
// (exact results, halfway cases, carries into the exponent); exponents near the
// subnormal range and the overflow boundary; special values.
class operand_source {
public:
    explicit operand_source(uint64_t seed) : rng_(seed) {}

    ext80_bits any() {
        switch (rng_() % 8) {
            case 0: return {uint16_t(rng_()), rng_()};  // any encoding at all
            case 1: return special();
            default: return {uint16_t(sign() | exponent()), significand()};
        }
    }

    // A second operand near the first: exponents within 70, for cancellation and
    // alignment, or the significand's neighbour.
    ext80_bits near(ext80_bits a) {
        if (rng_() % 4 == 0) return any();
        const int32_t e = int32_t(a.sign_exponent & 0x7FFF) + int32_t(rng_() % 141) - 70;
        const uint16_t field = uint16_t(std::clamp(e, 0, 0x7FFE));
        uint64_t s = rng_() % 3 == 0 ? a.significand + (rng_() % 5) - 2 : significand();
        if (field != 0) s |= uint64_t{1} << 63;
        return {uint16_t(sign() | field), s};
    }

    uint64_t significand() {
        switch (rng_() % 6) {
            case 0: return (uint64_t{1} << 63) | (rng_() & rng_() & rng_());        // sparse
            case 1: return ~uint64_t{0} ^ (rng_() & rng_() & rng_() & rng_());       // dense
            case 2: return (uint64_t{1} << 63) | (uint64_t{1} << (rng_() % 63));     // two bits
            case 3: return (uint64_t{1} << 63) | (rng_() << (rng_() % 64));          // low zeros
            case 4: return (uint64_t{1} << 63) | (rng_() >> 11 << 11);               // a double's
            default: return (uint64_t{1} << 63) | rng_();
        }
    }

private:
    uint16_t sign() { return rng_() % 2 ? 0x8000 : 0; }

    uint16_t exponent() {
        switch (rng_() % 5) {
            case 0: return uint16_t(1 + rng_() % 80);                    // near the subnormals
            case 1: return uint16_t(0x7FFE - rng_() % 80);               // near overflow
            case 2: return uint16_t(16383 - 1100 + rng_() % 2200);       // the double range
            case 3: return uint16_t(16383 + rng_() % 70);                // the integers
            default: return uint16_t(1 + rng_() % 0x7FFE);
        }
    }

    ext80_bits special() {
        static const ext80_bits values[] = {
            {0x0000, 0}, {0x8000, 0},                                          // zeros
            {0x7FFF, 0x8000000000000000ull}, {0xFFFF, 0x8000000000000000ull},  // infinities
            {0x7FFF, 0xC000000000000000ull}, {0xFFFF, 0xC000000000000000ull},  // quiet NaNs
            {0x7FFF, 0xC000000000000123ull}, {0x7FFF, 0x8000000000000001ull},  // a payload; signaling
            {0x0000, 0x0000000000000001ull}, {0x8000, 0x7FFFFFFFFFFFFFFFull},  // subnormals
            {0x0000, 0x8000000000000000ull},                                   // pseudo-denormal
            {0x3FFF, 0x8000000000000000ull}, {0xBFFF, 0x8000000000000000ull},  // +1, -1
            {0x4000, 0x4000000000000000ull}, {0x7FFF, 0x0000000000000000ull},  // unnormal; pseudo-infinity
            {0x7FFE, 0xFFFFFFFFFFFFFFFFull}, {0x0001, 0x8000000000000000ull},  // largest, smallest normal
        };
        return values[rng_() % (sizeof values / sizeof values[0])];
    }

    std::mt19937_64 rng_;
};

std::string hex(ext80_bits b) {
    char s[40];
    std::snprintf(s, sizeof s, "%04X:%016llX", b.sign_exponent, static_cast<unsigned long long>(b.significand));
    return s;
}

class Ext80Differential : public ::testing::Test {
protected:
    void SetUp() override { ext_init(); }
};

void check_binary(const char* name, ext80 (*mine)(ext80, ext80), x87_result (*unit)(ext80_bits, ext80_bits),
                  uint64_t seed) {
    operand_source source(seed);
    for (uint64_t n = operand_count(); n > 0; --n) {
        const ext80_bits a = source.any(), b = source.near(a);
        ext_clear_flags();
        const ext80_bits value = ext_to_bits(mine(ext_from_bits(a), ext_from_bits(b)));
        const unsigned flags = ext_flags();
        const x87_result expected = unit(a, b);
        ASSERT_TRUE(value == expected.value) << hex(value) << " expected " << hex(expected.value) << " " << name << " " << hex(a) << " " << hex(b);
        ASSERT_EQ(flags, expected.flags) << name << " " << hex(a) << " " << hex(b);
    }
}

TEST_F(Ext80Differential, Add) { check_binary("add", ext_add, x87_add, 1); }
TEST_F(Ext80Differential, Subtract) { check_binary("sub", ext_sub, x87_sub, 2); }
TEST_F(Ext80Differential, Multiply) { check_binary("mul", ext_mul, x87_mul, 3); }
TEST_F(Ext80Differential, Divide) { check_binary("div", ext_div, x87_div, 4); }

void check_unary(const char* name, ext80 (*mine)(ext80), x87_result (*unit)(ext80_bits), uint64_t seed) {
    operand_source source(seed);
    for (uint64_t n = operand_count(); n > 0; --n) {
        ext80_bits a = source.any();
        if (n % 4 == 0) a.sign_exponent &= 0x7FFF;  // more positive roots
        ext_clear_flags();
        const ext80_bits value = ext_to_bits(mine(ext_from_bits(a)));
        const unsigned flags = ext_flags();
        const x87_result expected = unit(a);
        ASSERT_TRUE(value == expected.value) << hex(value) << " expected " << hex(expected.value) << " " << name << " " << hex(a);
        ASSERT_EQ(flags, expected.flags) << name << " " << hex(a);
    }
}

TEST_F(Ext80Differential, SquareRoot) { check_unary("sqrt", ext_sqrt, x87_sqrt, 5); }
TEST_F(Ext80Differential, RoundToInteger) {
    check_unary("round", ext_round_to_integer, x87_round_to_integer, 6);
    // Halves and their neighbours around every integer magnitude up to 2^64.
    for (int e = -2; e <= 65; ++e) {
        for (uint64_t low : {0ull, 1ull, 2ull, 3ull}) {
            for (const uint64_t significand : {0x8000000000000000ull | low, 0xC000000000000000ull | low,
                                               0xFFFFFFFFFFFFFFFFull - low, 0xA000000000000000ull - low}) {
                const ext80_bits a{uint16_t(16383 + e), significand};
                ext_clear_flags();
                const ext80_bits value = ext_to_bits(ext_round_to_integer(ext_from_bits(a)));
                const x87_result expected = x87_round_to_integer(a);
                ASSERT_TRUE(value == expected.value) << hex(value) << " expected " << hex(expected.value) << " " << hex(a);
                ASSERT_EQ(ext_flags(), expected.flags) << hex(a);
            }
        }
    }
}

TEST_F(Ext80Differential, ToDouble) {
    operand_source source(7);
    for (uint64_t n = operand_count(); n > 0; --n) {
        ext80_bits a = source.any();
        if (n % 2 == 0) {  // near the double's range, subnormals and halfway points
            a.sign_exponent = uint16_t((a.sign_exponent & 0x8000) | (16383 + 1023 - (source.significand() % 1200) + 100));
            a.significand = (a.significand | (uint64_t{1} << 63)) & ~uint64_t(n % 3 ? 0x3FF : 0);
            if (n % 5 == 0) a.significand = (a.significand & ~uint64_t{0x7FF}) | 0x400;  // exactly half
        }
        ext_clear_flags();
        const uint64_t value = std::bit_cast<uint64_t>(ext_to_double(ext_from_bits(a)));
        const unsigned flags = ext_flags();
        const x87_double_result expected = x87_to_double(a);
        ASSERT_EQ(value, expected.bits) << hex(a);
        ASSERT_EQ(flags, expected.flags) << hex(a);
    }
}

TEST_F(Ext80Differential, FromDouble) {
    std::mt19937_64 rng(8);
    for (uint64_t n = operand_count(); n > 0; --n) {
        uint64_t bits = rng();
        if (n % 4 == 0) bits &= 0x800FFFFFFFFFFFFFull;                    // subnormals and zeros
        if (n % 4 == 1) bits |= 0x7FF0000000000000ull;                    // infinities and NaNs
        if (n % 16 == 2) bits &= 0xFFF0000000000000ull;
        ext_clear_flags();
        const ext80_bits value = ext_to_bits(ext_from_double(std::bit_cast<double>(bits)));
        const unsigned flags = ext_flags();
        const x87_result expected = x87_from_double(bits);
        ASSERT_TRUE(value == expected.value) << hex(value) << " expected " << hex(expected.value) << " " << std::hex << bits;
        ASSERT_EQ(flags, expected.flags) << std::hex << bits;
    }
}

TEST_F(Ext80Differential, ToInt32) {
    operand_source source(9);
    std::mt19937_64 rng(10);
    for (uint64_t n = operand_count(); n > 0; --n) {
        ext80_bits a = source.any();
        if (n % 2 == 0) {  // around the 32-bit range: exponents -2..33 and halves
            a.sign_exponent = uint16_t((a.sign_exponent & 0x8000) | (16383 - 2 + rng() % 36));
            a.significand |= uint64_t{1} << 63;
            if (n % 3 == 0) a.significand &= ~uint64_t{0} << (rng() % 64);
        }
        for (const bool toward_zero : {false, true}) {
            ext_clear_flags();
            const int32_t value = ext_to_int32(ext_from_bits(a), toward_zero ? ext_rounding::toward_zero
                                                                             : ext_rounding::to_nearest_even);
            const unsigned flags = ext_flags();
            const x87_int_result expected = x87_to_int32(a, toward_zero);
            ASSERT_EQ(value, expected.value) << hex(a) << " toward zero " << toward_zero;
            ASSERT_EQ(flags, expected.flags) << hex(a) << " toward zero " << toward_zero;
        }
    }
}

TEST_F(Ext80Differential, FromInt32AndComparisons) {
    std::mt19937_64 rng(11);
    for (int n = 0; n < 200000; ++n) {
        const int32_t i = n < 4 ? std::array<int32_t, 4>{0, -1, INT32_MIN, INT32_MAX}[size_t(n)] : int32_t(rng());
        ASSERT_TRUE(ext_to_bits(ext_from_int32(i)) == bits_of_long_double(i)) << i;
    }
    operand_source source(12);
    for (int n = 0; n < 200000; ++n) {
        const ext80_bits a = source.any(), b = n % 3 ? source.near(a) : a;
        const long double x = long_double_of(a), y = long_double_of(b);
        const ext80 ea = ext_from_bits(a), eb = ext_from_bits(b);
        ASSERT_EQ(ext_less(ea, eb), x < y) << hex(a) << " " << hex(b);
        ASSERT_EQ(ext_less_equal(ea, eb), x <= y) << hex(a) << " " << hex(b);
        ASSERT_EQ(ext_equal(ea, eb), x == y) << hex(a) << " " << hex(b);
    }
}

}  // namespace
}  // namespace solver
#endif

namespace solver {
namespace {

// The narrowing to double at the bottom of the subnormal range, on every machine:
// 2^-1075 is exactly half the smallest subnormal 2^-1074, so it ties between zero and
// 2^-1074 and goes to the even zero; one unit of the 64-bit significand either side
// decides it. Underflow is never reported.
TEST(Ext80ToDouble, TiesAtHalfTheSmallestSubnormal) {
    struct row {
        ext80_bits value;
        uint64_t double_bits;
    };
    const row rows[] = {
        {{0x3BCC, 0x8000000000000000ull}, 0},                     // 2^-1075: the tie, to even 0
        {{0x3BCC, 0x8000000000000001ull}, 1},                     // just above: 2^-1074
        {{0x3BCB, 0xFFFFFFFFFFFFFFFFull}, 0},                     // just below: 0
        {{0xBBCC, 0x8000000000000000ull}, 0x8000000000000000ull},  // -2^-1075: -0
        {{0xBBCC, 0x8000000000000001ull}, 0x8000000000000001ull},  // -2^-1074
        {{0x3BCD, 0xC000000000000000ull}, 2},                     // 3 * 2^-1075: tie, to even 2^-1073
        {{0x3BCD, 0xBFFFFFFFFFFFFFFFull}, 1},                     // just below it: 2^-1074
        {{0x3BCE, 0xA000000000000000ull}, 2},                     // 5 * 2^-1075: tie, to even 2^-1073
    };
    ext_init();
    for (const row& r : rows) {
        ext_clear_flags();
        EXPECT_EQ(std::bit_cast<uint64_t>(ext_to_double(ext_from_bits(r.value))), r.double_bits)
            << std::hex << r.value.sign_exponent << ":" << r.value.significand;
        EXPECT_EQ(ext_flags(), 0u);
#if defined(__x86_64__) || defined(__i386__)
        EXPECT_EQ(testing::x87_to_double(r.value).bits, r.double_bits) << "the table against the unit";
#endif
    }
}

}  // namespace
}  // namespace solver
