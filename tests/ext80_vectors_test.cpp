// The operation-level vectors (ext80_vectors.h): on x86 each against the x87 unit
// itself, so that the table cannot go stale; on every machine the working format of
// this build against the table.

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>

#include "ext80.h"
#include "ext80_vectors.h"

#if defined(__x86_64__) || defined(__i386__)
// An undefined name counts as 0 in an #if, so on other machines the last test and its include drop
// out and only the checks of the working format against the table remain.
#define SOLVER_HAS_X87_ORACLE 1
#include "x87_oracle.h"
#endif

namespace solver {
namespace {

using namespace solver::vectors;

// Writes sign and exponent, a colon, then the significand, each padded to full width so that
// leading zeros show: 1.0 reads 3FFF:8000000000000000. That is 21 characters and a NUL, well
// within the buffer. The cast gives %llX the exact type it requires.
std::string hex(ext80_bits b) {
    char s[40];
    std::snprintf(s, sizeof s, "%04X:%016llX", b.sign_exponent, static_cast<unsigned long long>(b.significand));
    return s;
}

// A working value and the flags its operation raised, from clear flags.
struct computed {
    ext80_bits value;
    unsigned flags;
};

// The operands are built inside the callable, after the clearing, so a flag raised while loading
// them would count as well. Braces evaluate from left to right: the flags are read after the
// operation and the conversion to bits.
template <class F>
computed run(F&& operation) {
    ext_clear_flags();
    const ext80 r = operation();
    return {ext_to_bits(r), ext_flags()};
}

// The switch has no default, which lets a compiler warn when binary_op gains an operation that is
// not handled here. The return below it is reached only by a value outside the four.
ext80 apply(binary_op op, ext80 a, ext80 b) {
    switch (op) {
        case binary_op::add: return ext_add(a, b);
        case binary_op::sub: return ext_sub(a, b);
        case binary_op::mul: return ext_mul(a, b);
        case binary_op::div: return ext_div(a, b);
    }
    return a;
}

// The enumerator's value is the index, so the names must stay in the order of binary_op: add is 0
// and div is 3.
const char* name_of(binary_op op) {
    constexpr const char* names[] = {"add", "sub", "mul", "div"};
    return names[int(op)];
}

// Flags are sticky and outlive the test that raised them. Clearing them at the end keeps the last
// vector's flags from reaching a later test.
class Ext80Vectors : public ::testing::Test {
protected:
    void SetUp() override { ext_init(); }
    void TearDown() override { ext_clear_flags(); }
};

TEST_F(Ext80Vectors, BinaryOperations) {
    for (const binary_vector& v : BINARY_VECTORS) {
        // Results are compared as bit patterns, not as numbers: a NaN never equals itself as a
        // number, and -0 would pass for +0.
        const computed r = run([&] { return apply(v.op, ext_from_bits(v.a), ext_from_bits(v.b)); });
        EXPECT_TRUE(r.value == v.result) << name_of(v.op) << " " << hex(v.a) << " " << hex(v.b) << " gave "
                                         << hex(r.value) << ", expected " << hex(v.result);
        EXPECT_EQ(r.flags, v.flags) << name_of(v.op) << " " << hex(v.a) << " " << hex(v.b);
    }
}

TEST_F(Ext80Vectors, SquareRootAndRoundToInteger) {
    for (const unary_vector& v : UNARY_VECTORS) {
        const bool root = v.op == unary_op::sqrt;
        const computed r = run([&] { return root ? ext_sqrt(ext_from_bits(v.a)) : ext_round_to_integer(ext_from_bits(v.a)); });
        EXPECT_TRUE(r.value == v.result) << (root ? "sqrt " : "round ") << hex(v.a) << " gave " << hex(r.value)
                                         << ", expected " << hex(v.result);
        EXPECT_EQ(r.flags, v.flags) << (root ? "sqrt " : "round ") << hex(v.a);
    }
}

TEST_F(Ext80Vectors, Conversions) {
    for (const to_double_vector& v : TO_DOUBLE_VECTORS) {
        // run() holds an ext80 result, so a conversion to another type clears and reads the flags
        // by hand. The double is compared through its bits, which tells apart the zeros and the
        // NaNs.
        ext_clear_flags();
        const uint64_t bits = std::bit_cast<uint64_t>(ext_to_double(ext_from_bits(v.a)));
        EXPECT_EQ(bits, v.result) << "to double " << hex(v.a);
        EXPECT_EQ(ext_flags(), v.flags) << "to double " << hex(v.a);
    }
    for (const from_double_vector& v : FROM_DOUBLE_VECTORS) {
        const computed r = run([&] { return ext_from_double(std::bit_cast<double>(v.a)); });
        EXPECT_TRUE(r.value == v.result) << "from double " << std::hex << v.a << " gave " << hex(r.value);
        EXPECT_EQ(r.flags, v.flags) << "from double " << std::hex << v.a;
    }
    for (const to_int32_vector& v : TO_INT32_VECTORS) {
        // The clearing sits in the inner loop because both conversions share one operand: flags
        // left by the first would be counted for the second. The results can differ too, as 3.5
        // gives 4 to nearest and 3 toward zero.
        for (const bool toward_zero : {false, true}) {
            ext_clear_flags();
            const int32_t i = ext_to_int32(ext_from_bits(v.a), toward_zero ? ext_rounding::toward_zero
                                                                           : ext_rounding::to_nearest_even);
            EXPECT_EQ(i, toward_zero ? v.toward_zero : v.nearest) << hex(v.a) << " toward zero " << toward_zero;
            EXPECT_EQ(ext_flags(), toward_zero ? v.toward_zero_flags : v.nearest_flags)
                << hex(v.a) << " toward zero " << toward_zero;
        }
    }
    for (const from_int32_vector& v : FROM_INT32_VECTORS) {
        const computed r = run([&] { return ext_from_int32(v.a); });
        EXPECT_TRUE(r.value == v.result) << v.a << " gave " << hex(r.value);
        // The vector has no flags field because every int32_t fits the 64-bit significand exactly,
        // so the conversion has nothing to round.
        EXPECT_EQ(r.flags, 0u) << v.a;
    }
}

// The comparisons raise no flag, NaNs and unsupported encodings included: a raised
// flag would trap at the next checking operation.
TEST_F(Ext80Vectors, Comparisons) {
    for (const comparison_vector& v : COMPARISON_VECTORS) {
        // The operands are built before the clearing, so the flags read below come from the
        // comparisons alone. They accumulate, so one reading covers all three.
        const ext80 a = ext_from_bits(v.a), b = ext_from_bits(v.b);
        ext_clear_flags();
        EXPECT_EQ(ext_less(a, b), v.less) << hex(v.a) << " < " << hex(v.b);
        // Checked in its own right, since with a NaN operand a <= b is not the opposite of b < a:
        // both are false.
        EXPECT_EQ(ext_less_equal(a, b), v.less_equal) << hex(v.a) << " <= " << hex(v.b);
        EXPECT_EQ(ext_equal(a, b), v.equal) << hex(v.a) << " == " << hex(v.b);
        EXPECT_EQ(ext_flags(), 0u) << hex(v.a) << " ? " << hex(v.b);
    }
}

#if SOLVER_HAS_X87_ORACLE
using namespace solver::testing;

// The counterpart of apply() for the unit. It takes and returns bit patterns, so the working
// format of the build has no part in the result.
x87_result unit_binary(binary_op op, ext80_bits a, ext80_bits b) {
    switch (op) {
        case binary_op::add: return x87_add(a, b);
        case binary_op::sub: return x87_sub(a, b);
        case binary_op::mul: return x87_mul(a, b);
        case binary_op::div: return x87_div(a, b);
    }
    return {};
}

// Uses the oracle's results and none of the ext_ operations. A failure here therefore concerns the
// table or the oracle, while a failure only in the tests above concerns the working format.
TEST(Ext80VectorsOnTheUnit, EveryVectorIsWhatTheUnitDelivers) {
    for (const binary_vector& v : BINARY_VECTORS) {
        const x87_result r = unit_binary(v.op, v.a, v.b);
        EXPECT_TRUE(r.value == v.result && r.flags == v.flags) << name_of(v.op) << " " << hex(v.a) << " " << hex(v.b);
    }
    for (const unary_vector& v : UNARY_VECTORS) {
        const x87_result r = v.op == unary_op::sqrt ? x87_sqrt(v.a) : x87_round_to_integer(v.a);
        EXPECT_TRUE(r.value == v.result && r.flags == v.flags) << hex(v.a);
    }
    for (const to_double_vector& v : TO_DOUBLE_VECTORS) {
        const x87_double_result r = x87_to_double(v.a);
        EXPECT_TRUE(r.bits == v.result && r.flags == v.flags) << hex(v.a);
    }
    for (const from_double_vector& v : FROM_DOUBLE_VECTORS) {
        const x87_result r = x87_from_double(v.a);
        EXPECT_TRUE(r.value == v.result && r.flags == v.flags) << std::hex << v.a;
    }
    for (const to_int32_vector& v : TO_INT32_VECTORS) {
        // The second argument selects rounding toward zero; false rounds to nearest. Each call
        // returns its own flags, so nothing needs clearing between the two.
        const x87_int_result nearest = x87_to_int32(v.a, false), toward_zero = x87_to_int32(v.a, true);
        EXPECT_TRUE(nearest.value == v.nearest && nearest.flags == v.nearest_flags) << hex(v.a);
        EXPECT_TRUE(toward_zero.value == v.toward_zero && toward_zero.flags == v.toward_zero_flags) << hex(v.a);
    }
    for (const from_int32_vector& v : FROM_INT32_VECTORS) {
        const x87_result r = x87_from_int32(v.a);
        EXPECT_TRUE(r.value == v.result && r.flags == 0) << v.a;
    }
    for (const comparison_vector& v : COMPARISON_VECTORS) {
        // One call yields all three relations. The vector records no flags, so only the relations
        // are compared.
        const x87_order o = x87_compare(v.a, v.b);
        EXPECT_TRUE(o.less == v.less && o.less_equal == v.less_equal && o.equal == v.equal)
            << hex(v.a) << " " << hex(v.b);
    }
}
#endif

}  // namespace
}  // namespace solver
