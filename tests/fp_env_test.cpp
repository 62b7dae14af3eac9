#include "fp_env.h"

#include <gtest/gtest.h>

#include <cmath>

#include "fault_capture.h"

namespace solver {
namespace {

using testing::capture;

class FpEnvTest : public testing::working_settings {};

TEST(FpTrapError, InvalidThenDivisionByZeroThenOverflow) {
    EXPECT_EQ(fp_trap_error(0), 0);
    EXPECT_EQ(fp_trap_error(EXT_OVERFLOW), 205);
    EXPECT_EQ(fp_trap_error(EXT_DIVIDE_BY_ZERO), 200);
    EXPECT_EQ(fp_trap_error(EXT_DIVIDE_BY_ZERO | EXT_OVERFLOW), 200);
    EXPECT_EQ(fp_trap_error(EXT_INVALID | EXT_DIVIDE_BY_ZERO | EXT_OVERFLOW), 207);
    EXPECT_EQ(fp_trap_error(EXT_INVALID | EXT_OVERFLOW), 207);
}

TEST_F(FpEnvTest, TruncationOutOfRangeTrapsAtTheNextOperationOnTheHardware) {
    for (const double v : {2147483648.0, -2147483649.0, 1e300, double(NAN)}) {
        EXPECT_EQ(truncate_int32(ext_from_double(v), failing_point::derive_quotient_truncation), INT32_MIN);
        const auto r = capture([] { return fp_load_int32(0, failing_point::derive_load_quotient); });
        ASSERT_TRUE(r.fault) << v;
        EXPECT_EQ(r.fault->error, 207);
        EXPECT_EQ(r.fault->where, failing_point::derive_load_quotient);
    }
    // The edges of the range truncate without a flag.
    EXPECT_EQ(truncate_int32(ext_from_double(2147483647.999), failing_point::derive_quotient_truncation), 2147483647);
    EXPECT_EQ(truncate_int32(ext_from_double(-2147483648.999), failing_point::derive_quotient_truncation), INT32_MIN);
    EXPECT_EQ(ext_flags(), 0u);
}

TEST_F(FpEnvTest, TruncationOutOfRangeIsAnOverflowWithinTheConversionUnderSoftwareArithmetic) {
    set_arithmetic_mode(arithmetic_mode::software);
    const auto r = capture([] { return truncate_int32(ext_from_double(3e9), failing_point::derive_quotient_truncation); });
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(r.fault->error, 205);
    EXPECT_EQ(r.fault->where, failing_point::derive_quotient_truncation);
}

TEST_F(FpEnvTest, RoundingToInt32TrapsAtOnce) {
    EXPECT_EQ(round_int32(ext_from_double(2.5), failing_point::derive_round_cofactor), 2);
    EXPECT_EQ(round_int32(ext_from_double(-2147483648.5), failing_point::derive_round_cofactor), INT32_MIN);
    for (const arithmetic_mode mode : {arithmetic_mode::hardware, arithmetic_mode::software}) {
        set_arithmetic_mode(mode);
        // 2147483647.5 rounds to the even 2^31, which does not fit.
        const auto r = capture([] { return round_int32(ext_from_double(2147483647.5), failing_point::derive_round_cofactor); });
        ASSERT_TRUE(r.fault);
        EXPECT_EQ(r.fault->error, mode == arithmetic_mode::hardware ? 207 : 205);
    }
}

TEST_F(FpEnvTest, DivisionByZeroDependsOnTheDividendOnlyOnTheHardware) {
    const ext80 zero = ext_from_int32(0);
    struct row { double dividend; uint16_t hardware, software; };
    for (const row& c : {row{1, 200, 200}, row{-3, 200, 200}, row{0, 207, 200}, row{INFINITY, 0, 200}}) {
        for (const arithmetic_mode mode : {arithmetic_mode::hardware, arithmetic_mode::software}) {
            set_arithmetic_mode(mode);
            const auto r = capture([&] { return fp_div(ext_from_double(c.dividend), zero, failing_point::derive_divide); });
            const uint16_t expected = mode == arithmetic_mode::hardware ? c.hardware : c.software;
            EXPECT_EQ(r.fault ? r.fault->error : 0, expected) << c.dividend;
        }
    }
}

TEST_F(FpEnvTest, StoringADoubleOverflowsOnlyBeyondItsRange) {
    const ext80 big = ext_mul(ext_from_double(1.7976931348623157e308), ext_from_int32(2));
    const auto r = capture([&] { return fp_store_double(big, failing_point::narrow_x); });
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(r.fault->error, 205);
    // Below the normal range: a subnormal or zero, no error.
    const ext80 tiny = ext_div(ext_from_double(1e-300), ext_from_double(1e300));
    EXPECT_EQ(fp_store_double(tiny, failing_point::narrow_x), 0.0);
    const ext80 sub = ext_div(ext_from_double(1e-300), ext_from_double(1e10));
    EXPECT_EQ(fp_store_double(sub, failing_point::narrow_x), 1e-310);
}

TEST_F(FpEnvTest, SquareRootOfMinusZeroIsMinusZero) {
    const ext80 r = fp_sqrt(ext_from_double(-0.0), failing_point::derive_sqrt);
    EXPECT_TRUE(std::signbit(ext_to_double(r)));
    EXPECT_EQ(ext_to_double(r), 0.0);
}

}  // namespace
}  // namespace solver
