#include "derive.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "divisor_search.h"
#include "fault_capture.h"
#include "main_flow.h"

namespace solver {
namespace {

using testing::capture;

class DeriveTest : public testing::working_settings {};

struct value_case {
    double x;
    double expected;
};

// Whole numbers, fixed points, primes, and values within or beyond the tolerance of a
// whole number; the same under both arithmetic modes.
const value_case VALUE_CASES[] = {
    {1, 1}, {2, 1}, {3, 1}, {5, 1}, {7, 1}, {2147483647, 1},
    {4, 4}, {27, 27}, {3125, 3125},
    {6, 5}, {8, 12}, {9, 6}, {10, 7}, {12, 16}, {16, 32}, {30, 31}, {36, 60},
    {49, 14},  // the start candidate is exactly 7
    {100, 140}, {1000, 2100}, {46656, 233280}, {999999, 1337715}, {1000000, 4200000},
    {2147483648.0, 33285996544.0}, {4294967296.0, 68719476736.0},
    {1e15, 10500000000000000.0}, {1e18, 12600000000000000000.0},  // above 2^63
    {1.5, 1}, {2.5, 1}, {3.99999, 1}, {4.5, 1}, {7.5, 1},
    {4.00001, 4}, {5.99999, 1}, {6.00001, 5},
    {6.00005, 5},       // the double is 6.0000499999999998835..: just below the tolerance
    {6.0000500001, 1},  // just above it
    {8.00004, 12}, {8.00006, 1}, {12.00003, 16},
};

TEST_F(DeriveTest, ValuesUnderBothModes) {
    for (const arithmetic_mode mode : {arithmetic_mode::unit, arithmetic_mode::emulator}) {
        set_arithmetic_mode(mode);
        for (const value_case& c : VALUE_CASES) {
            const auto r = capture([&] { return derive(c.x, MAIN_FLOW_STACK_FREE_AT_DERIVE); });
            ASSERT_TRUE(r.value) << "x = " << c.x << " trapped with " << r.fault->error;
            EXPECT_EQ(*r.value, c.expected) << "x = " << c.x;
        }
    }
}

struct fault_case {
    double x;
    uint16_t unit_error;
    failing_point unit_where;
    uint16_t emulator_error;
    failing_point emulator_where;
};

const fault_case FAULT_CASES[] = {
    {0.5, 200, failing_point::derive_divide, 200, failing_point::derive_divide},
    {0.99999, 200, failing_point::derive_divide, 200, failing_point::derive_divide},
    {1e-300, 200, failing_point::derive_divide, 200, failing_point::derive_divide},
    {4.9e-324, 200, failing_point::derive_divide, 200, failing_point::derive_divide},  // subnormal
    // 0 / 0: invalid under the unit's rules, a zero divisor first under the emulator's
    {0.0, 207, failing_point::derive_divide, 200, failing_point::derive_divide},
    {-0.0, 207, failing_point::derive_divide, 200, failing_point::derive_divide},
    {-4, 207, failing_point::derive_sqrt, 207, failing_point::derive_sqrt},
    {-1e-300, 207, failing_point::derive_sqrt, 207, failing_point::derive_sqrt},
    {-INFINITY, 207, failing_point::derive_sqrt, 207, failing_point::derive_sqrt},
    // Quotient of 2^31 or more before a divisor: the unit traps the pending flag at the
    // next operation, the emulator within the conversion, as an overflow.
    {2147483659.0, 207, failing_point::derive_load_quotient, 205, failing_point::derive_quotient_truncation},
    {4294967318.0, 207, failing_point::derive_load_quotient, 205, failing_point::derive_quotient_truncation},
    {2147483648.5, 207, failing_point::derive_load_quotient, 205, failing_point::derive_quotient_truncation},
    // sqrt(x) >= 2^31: the start candidate does not fit.
    {4611686018427387904.0, 207, failing_point::derive_load_candidate, 205, failing_point::derive_start_truncation},
    {INFINITY, 207, failing_point::derive_load_candidate, 205, failing_point::derive_start_truncation},
    {NAN, 207, failing_point::derive_load_candidate, 205, failing_point::derive_start_truncation},
};

TEST_F(DeriveTest, FaultsUnderBothModes) {
    for (const fault_case& c : FAULT_CASES) {
        for (const arithmetic_mode mode : {arithmetic_mode::unit, arithmetic_mode::emulator}) {
            set_arithmetic_mode(mode);
            const bool unit = mode == arithmetic_mode::unit;
            const auto r = capture([&] { return derive(c.x, MAIN_FLOW_STACK_FREE_AT_DERIVE); });
            ASSERT_TRUE(r.fault) << "x = " << c.x << " gave " << *r.value;
            EXPECT_EQ(r.fault->error, unit ? c.unit_error : c.emulator_error) << "x = " << c.x << " unit " << unit;
            EXPECT_EQ(r.fault->where, unit ? c.unit_where : c.emulator_where) << "x = " << c.x << " unit " << unit;
            EXPECT_EQ(ext_flags(), 0u) << "a trap takes its flags";
        }
    }
}

// The largest double below 2^62 still fits: its search fails only once a quotient
// reaches 2^31, while 2^62 itself fails at the start candidate.
TEST_F(DeriveTest, StartCandidateAtTwoToTheSixtyTwo) {
    const double below = std::nextafter(4611686018427387904.0, 0.0);
    EXPECT_EQ(search_start(ext_from_double(below)), 2147483647);
    const auto r = capture([&] { return search_start(ext_from_double(4611686018427387904.0)); });
    EXPECT_FALSE(r.fault) << "the start truncation itself leaves the flag pending under the unit's rules";
    EXPECT_EQ(ext_flags(), unsigned{EXT_INVALID});
}

TEST_F(DeriveTest, SearchStartsAtTheIntegerSquareRoot) {
    // Perfect squares and their neighbours: the root of k^2 - 1 lies 1/(2k) below k,
    // far more than half a unit of the 64-bit significand, so it truncates to k - 1.
    for (uint64_t k : {2ull, 3ull, 7ull, 46340ull, 46341ull, 65536ull, 3037000499ull / 2, 2147483647ull}) {
        const double square = double(k * k);
        if (double(uint64_t(square)) != square || uint64_t(square) != k * k) continue;  // not a double
        EXPECT_EQ(search_start(ext_from_double(square)), int32_t(k));
        if (k * k - 1 < (1ull << 53)) {
            EXPECT_EQ(search_start(ext_from_double(double(k * k - 1))), int32_t(k - 1));
        }
    }
}

TEST(DivisorTolerance, IsTheNearestExtendedValueJustAbove5e5) {
    const uint8_t expected[10] = {0x2C, 0x65, 0x19, 0xE2, 0x58, 0x17, 0xB7, 0xD1, 0xF0, 0x3F};
    // The unit's ten bytes, least significant first, on any host's byte order.
    uint8_t bytes[10];
    for (int k = 0; k < 8; ++k) bytes[k] = uint8_t(DIVISOR_TOLERANCE_BITS.significand >> (8 * k));
    for (int k = 0; k < 2; ++k) bytes[8 + k] = uint8_t(DIVISOR_TOLERANCE_BITS.sign_exponent >> (8 * k));
    EXPECT_EQ(std::memcmp(bytes, expected, 10), 0);

    // Its value is N * 2^-78 with N the significand (biased exponent 3FF0h = 2^-15,
    // integer bit at 2^-15, last bit at 2^-78). Against 0.00005 = 5 * 2^78 / 10^5 * 2^-78:
    // N * 10^5 - 5 * 2^78 must be positive (above) and below 10^5 / 2 (nearest).
    ASSERT_EQ(DIVISOR_TOLERANCE_BITS.sign_exponent, 0x3FF0);
    const unsigned __int128 n = DIVISOR_TOLERANCE_BITS.significand;
    EXPECT_EQ(uint64_t(n), 15111572745182864684ull);
    const __int128 difference = __int128(n * 100000) - __int128(5) * (__int128(1) << 78);
    EXPECT_GT(difference, 0);
    EXPECT_LT(2 * difference, 100000);
}

}  // namespace
}  // namespace solver
