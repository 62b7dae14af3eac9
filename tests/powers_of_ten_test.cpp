#include "powers_of_ten.h"

#include <gtest/gtest.h>

#include "exact_power_of_ten.h"

namespace solver {
namespace {

TEST(LargePowersOfTen, EachEntryIsTheNearestExtendedValueToTheExactPower) {
    for (int k = 0; k < 10; ++k) {
        const ext80_bits expected = testing::nearest_ext80(testing::exact_power_of_ten(8 << k));
        EXPECT_EQ(LARGE_POWERS_OF_TEN[size_t(k)].sign_exponent, expected.sign_exponent) << "T[" << k << "]";
        EXPECT_EQ(LARGE_POWERS_OF_TEN[size_t(k)].significand, expected.significand) << "T[" << k << "]";
    }
}

TEST(LargePowersOfTen, TheFirstTwoAreExact) {
    EXPECT_EQ(ext_to_double(ext_from_bits(LARGE_POWERS_OF_TEN[0])), 1e8);
    EXPECT_EQ(ext_to_double(ext_from_bits(LARGE_POWERS_OF_TEN[1])), 1e16);
}

// The rounding of the reference itself: ties go to the even significand, and a carry
// out of the significand moves the exponent.
TEST(NearestExt80, RoundsToNearestEven) {
    auto from = [](unsigned __int128 v) {
        std::vector<uint32_t> limbs;
        for (; v; v >>= 32) limbs.push_back(uint32_t(v));
        return testing::nearest_ext80(limbs);
    };
    const unsigned __int128 one = 1;
    EXPECT_EQ(from((one << 65) | 1).significand, 0x8000000000000000ull);  // below half: down
    EXPECT_EQ(from((one << 64) | 1).significand, 0x8000000000000000ull);  // a tie, stays even
    EXPECT_EQ(from((one << 64) | 3).significand, 0x8000000000000002ull);  // a tie, up to even
    const ext80_bits carried = from((one << 65) - 1);                            // 65 ones
    EXPECT_EQ(carried.significand, 0x8000000000000000ull);
    EXPECT_EQ(carried.sign_exponent, 16383 + 65);
}

TEST(ScaleByPowerOfTen, SmallExponentsAreExactProducts) {
    ext_init();
    EXPECT_EQ(ext_to_double(scale_by_power_of_ten(ext_from_int32(3), 5)), 300000.0);
    EXPECT_EQ(ext_to_double(scale_by_power_of_ten(ext_from_int32(12345), -2)), 123.45);
    EXPECT_EQ(ext_to_double(scale_by_power_of_ten(ext_from_int32(1), 16)), 1e16);
    EXPECT_EQ(ext_to_double(scale_by_power_of_ten(ext_from_int32(7), 0)), 7.0);
}

}  // namespace
}  // namespace solver
