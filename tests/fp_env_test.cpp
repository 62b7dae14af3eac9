/*
 * Checks how floating-point flags turn into the solver's error numbers and the failing points
 * reported with them. Most tests run an operation inside capture() and look at the fault it
 * yields, if any. Under the unit's rules a truncation out of range only leaves a flag pending, and
 * the next checking operation reports it; under the emulator's rules the truncation fails itself.
 * The flags are shared state that persists between calls, so the order of operations within a test
 * matters.
 */
#include "fp_env.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fault_capture.h"
#include "format_real.h"
#include "text_input.h"

namespace solver {
namespace {

using testing::capture;

// Tests that set no arithmetic mode expect the unit's rules when they begin, and those that set
// one do not put it back themselves.
class FpEnvTest : public testing::working_settings {};

// Several flags can be set at once but only one number is reported, so the order of precedence
// matters: division by zero with overflow gives 200, and adding invalid makes it 207.
TEST(FpTrapError, InvalidThenDivisionByZeroThenOverflow) {
    EXPECT_EQ(fp_trap_error(0), 0);
    EXPECT_EQ(fp_trap_error(EXT_OVERFLOW), 205);
    EXPECT_EQ(fp_trap_error(EXT_DIVIDE_BY_ZERO), 200);
    EXPECT_EQ(fp_trap_error(EXT_DIVIDE_BY_ZERO | EXT_OVERFLOW), 200);
    EXPECT_EQ(fp_trap_error(EXT_INVALID | EXT_DIVIDE_BY_ZERO | EXT_OVERFLOW), 207);
    EXPECT_EQ(fp_trap_error(EXT_INVALID | EXT_OVERFLOW), 207);
}

TEST_F(FpEnvTest, TruncationOutOfRangeTrapsAtTheNextOperationUnderTheUnitsRules) {
    for (const double v : {2147483648.0, -2147483649.0, 1e300, double(NAN)}) {
        // INT32_MIN is also the proper result for -2147483648.0, so the value alone does not show
        // the failure; the pending flag does.
        EXPECT_EQ(truncate_int32(ext_from_double(v), failing_point::derive_quotient_truncation), INT32_MIN);
        // Loading 0 cannot fail by itself, so the fault must come from the pending flag. It names
        // the load as its place, not the truncation that raised the flag.
        const auto r = capture([] { return fp_load_int32(0, failing_point::derive_load_quotient); });
        ASSERT_TRUE(r.fault) << v;
        EXPECT_EQ(r.fault->error, 207);
        EXPECT_EQ(r.fault->where, failing_point::derive_load_quotient);
    }
    // The edges of the range truncate without a flag.
    EXPECT_EQ(truncate_int32(ext_from_double(2147483647.999), failing_point::derive_quotient_truncation), 2147483647);
    // Dropping the fraction gives -2147483648, which fits; rounding to nearest would give
    // -2147483649, which does not.
    EXPECT_EQ(truncate_int32(ext_from_double(-2147483648.999), failing_point::derive_quotient_truncation), INT32_MIN);
    // This also requires that the flags raised in the loop are gone once their faults have been
    // captured.
    EXPECT_EQ(ext_flags(), 0u);
}

TEST_F(FpEnvTest, TruncationOutOfRangeIsAnOverflowWithinTheConversionUnderTheEmulatorsRules) {
    set_arithmetic_mode(arithmetic_mode::emulator);
    const auto r = capture([] { return truncate_int32(ext_from_double(3e9), failing_point::derive_quotient_truncation); });
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(r.fault->error, 205);
    EXPECT_EQ(r.fault->where, failing_point::derive_quotient_truncation);
}

TEST_F(FpEnvTest, RoundingToInt32TrapsAtOnce) {
    EXPECT_EQ(round_int32(ext_from_double(2.5), failing_point::derive_round_cofactor), 2);
    // A tie between -2147483649 and -2147483648 goes to the even one, which is just within the
    // range.
    EXPECT_EQ(round_int32(ext_from_double(-2147483648.5), failing_point::derive_round_cofactor), INT32_MIN);
    for (const arithmetic_mode mode : {arithmetic_mode::unit, arithmetic_mode::emulator}) {
        set_arithmetic_mode(mode);
        // 2147483647.5 rounds to the even 2^31, which does not fit.
        const auto r = capture([] { return round_int32(ext_from_double(2147483647.5), failing_point::derive_round_cofactor); });
        ASSERT_TRUE(r.fault);
        EXPECT_EQ(r.fault->error, mode == arithmetic_mode::unit ? 207 : 205);
    }
}

TEST_F(FpEnvTest, DivisionByZeroDependsOnTheDividendOnlyUnderTheUnitsRules) {
    const ext80 zero = ext_from_int32(0);
    struct row { double dividend; uint16_t unit, emulator; };
    // Under the unit's rules 0/0 is invalid (207), a finite nonzero dividend gives a division by
    // zero (200), and infinity over zero is exactly infinity and raises nothing. The emulator's
    // column is 200 throughout.
    for (const row& c : {row{1, 200, 200}, row{-3, 200, 200}, row{0, 207, 200}, row{INFINITY, 0, 200}}) {
        for (const arithmetic_mode mode : {arithmetic_mode::unit, arithmetic_mode::emulator}) {
            set_arithmetic_mode(mode);
            const auto r = capture([&] { return fp_div(ext_from_double(c.dividend), zero, failing_point::derive_divide); });
            const uint16_t expected = mode == arithmetic_mode::unit ? c.unit : c.emulator;
            // A missing fault counts as 0, so the infinity row goes through the same check.
            EXPECT_EQ(r.fault ? r.fault->error : 0, expected) << c.dividend;
        }
    }
}

TEST_F(FpEnvTest, StoringADoubleOverflowsOnlyBeyondItsRange) {
    // Twice the largest double is still an ordinary value in the 80-bit format, so the overflow
    // arises only when it is narrowed.
    const ext80 big = ext_mul(ext_from_double(1.7976931348623157e308), ext_from_int32(2));
    const auto r = capture([&] { return fp_store_double(big, failing_point::narrow_x); });
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(r.fault->error, 205);
    // Below the normal range: a subnormal or zero, no error.
    const ext80 tiny = ext_div(ext_from_double(1e-300), ext_from_double(1e300));
    // The quotient, about 1e-600, lies far below the smallest subnormal double, about 4.9e-324,
    // and becomes zero; the 1e-310 below is still within the subnormal range.
    EXPECT_EQ(fp_store_double(tiny, failing_point::narrow_x), 0.0);
    const ext80 sub = ext_div(ext_from_double(1e-300), ext_from_double(1e10));
    EXPECT_EQ(fp_store_double(sub, failing_point::narrow_x), 1e-310);
}

// The conversions between numbers and text start from clear flags and give the
// caller's back exactly: a flag pending from a truncation out of range neither
// spoils their range test nor gets lost, and what they raise themselves stays inside.
TEST_F(FpEnvTest, MaskedConversionsKeepAPendingFlag) {
    auto convert = [](const std::string& token, ext80& value) {
        int used = 0;
        return convert_real(reinterpret_cast<const uint8_t*>(token.data()), int(token.size()), value, used);
    };
    // Leaves the invalid flag pending for the rest of the test.
    EXPECT_EQ(truncate_int32(ext_from_double(3e9), failing_point::derive_quotient_truncation), INT32_MIN);
    ASSERT_EQ(ext_flags(), unsigned{EXT_INVALID});

    ext80 value{};
    EXPECT_TRUE(convert("12", value));
    EXPECT_EQ(ext_to_double(value), 12.0);
    EXPECT_FALSE(convert("1e4933", value));  // overflows inside the conversion
    EXPECT_FALSE(convert("0e4999", value));  // out of the exponent range
    const real_text text = format_real(ext_from_double(6706545576833957494784.0), 0);
    EXPECT_EQ(std::string(text.bytes, size_t(text.length)), "6706545576833957500000");
    // Equality, not a test of one bit: the overflow inside the conversion of 1e4933 must not show
    // up here either.
    EXPECT_EQ(ext_flags(), unsigned{EXT_INVALID}) << "exactly the caller's flags";

    // The preserved flag must still trap, just as if no conversion had come between.
    const auto r = capture([] { return fp_load_int32(0, failing_point::derive_load_quotient); });
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(r.fault->error, 207);
    EXPECT_EQ(r.fault->where, failing_point::derive_load_quotient);
}

TEST_F(FpEnvTest, SquareRootOfMinusZeroIsMinusZero) {
    const ext80 r = fp_sqrt(ext_from_double(-0.0), failing_point::derive_sqrt);
    // -0.0 == 0.0 holds, so the comparison below would accept +0 as well; only the sign bit tells
    // them apart.
    EXPECT_TRUE(std::signbit(ext_to_double(r)));
    EXPECT_EQ(ext_to_double(r), 0.0);
}

}  // namespace
}  // namespace solver
