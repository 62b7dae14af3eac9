#include "format_real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "text_input.h"
#include "text_output.h"

namespace solver {
namespace {

// The text that write_real appends for `value` with `width` and `digits`.
std::string field(ext80 value, int16_t width, int16_t digits) {
    std::string sink;
    output_stream out = output_stream_on(
        [](void* context, const uint8_t* bytes, size_t size) {
            static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), size);
            return 0;
        },
        &sink, false);
    pending_io_error = 0;
    write_real(out, value, width, digits);
    flush_output(out);
    return sink;
}

std::string answer(double y) { return field(ext_from_double(y), 3, 0); }

struct text_case {
    double value;
    std::string text;
};

TEST(FormatReal, AnswerLineTexts) {
    ext_init();
    const double largest_below_half = std::nextafter(0.5, 0.0);
    const double largest_below_1e36 = std::nextafter(1e36, 0.0);
    const text_case cases[] = {
        {0, "  0"}, {-0.0, " -0"}, {1, "  1"}, {5, "  5"}, {12, " 12"}, {999, "999"}, {1000, "1000"},
        {-1, " -1"}, {-1000, "-1000"},
        {0.5, "  1"}, {largest_below_half, "  0"}, {1.5, "  2"}, {2.5, "  3"}, {3.5, "  4"},
        {99.5, "100"}, {999.5, "1000"}, {-0.4, " -0"}, {-0.5, " -1"}, {-2.5, " -3"},
        {1e-300, "  0"}, {-1e-300, " -0"},
        {1e15, "1000000000000000"},
        {123456789012345678.0, "123456789012345680"},
        {1e18, "1000000000000000000"},
        {1e19, "10000000000000000000"},
        {9223372036854775808.0, "9223372036854775810"},
        {18446744073709551616.0, "18446744073709551600"},
        {6706545576833957494784.0, "6706545576833957500000"},  // 749.4784 -> 749.5 -> 750, not 749
        {1e35, "99999999999999996900000000000000000"},
        {largest_below_1e36, "999999999999999895000000000000000000"},
        {-largest_below_1e36, "-999999999999999895000000000000000000"},
        {1e36, " 1.00000000000000004E+0036"},
        {-1e36, "-1.00000000000000004E+0036"},
        {1e300, " 1.00000000000000005E+0300"},
        {std::numeric_limits<double>::max(), " 1.79769313486231571E+0308"},
        {INFINITY, "INF"}, {-INFINITY, "-INF"}, {NAN, "NAN"},
        {3125, "3125"}, {9523075842834432.0, "9523075842834432"},
    };
    for (const text_case& c : cases) EXPECT_EQ(answer(c.value), c.text) << c.value;
}

TEST(FormatReal, FractionDigitsGeneralRule) {
    ext_init();
    struct row { double value; int16_t digits; std::string text; };
    const row rows[] = {
        {12.5, 0, " 13"}, {2.345, 2, "2.35"}, {0.005, 2, "0.01"}, {0.96, 1, "1.0"}, {123.456, 1, "123.5"},
        {0.0005, 3, "0.001"}, {0.00049, 3, "0.000"}, {-0.001, 2, "-0.00"}, {0, 2, "0.00"},
        {3.14159, 18, "3.141589999999999880"}, {1e36, 2, " 1.00000000000000004E+0036"},
        {3.14159, 40, "3.141589999999999880"},  // counts above 18 are 18
        {0.25, 1, "0.3"},                       // half away from zero on the digit string
        {-0.25, 1, "-0.3"},
        {0.00123, 2, "0.00"}, {0.123, 5, "0.12300"}, {99.96, 1, "100.0"},
    };
    for (const row& r : rows) EXPECT_EQ(field(ext_from_double(r.value), 3, r.digits), r.text) << r.value << " " << r.digits;
}

TEST(FormatReal, ExponentLayoutForNegativeCounts) {
    ext_init();
    struct row { double value; int16_t digits; std::string text; };
    const row rows[] = {
        {1.5, -1, " 2E+0000"},  // one significant digit, rounded on the second
        {1.5, -2, " 1.5E+0000"},
        {-123.456, -4, "-1.235E+0002"},
        {0.000123, -3, " 1.23E-0004"},
        {0, -3, " 0.00E+0000"},
        {9.99, -2, " 1.0E+0001"},  // the carry moves the exponent
        {1e-5, -3, " 1.00E-0005"},
        {123, -40, " 1.23000000000000000E+0002"},  // counts below -18 are -18
        // The edge of the scaled value's range. 2^-681: E = floor(-681 * 19728 / 65536)
        // = -205, one above floor(log10 2^-681) = -206, so s = 2^-681 * 10^222, about
        // 9.97e16, lies below 10^17 and the 18 digits begin with a zero, which the
        // rounding to 3 digits carries away. 2^-680: E = -205 = floor(log10 2^-680),
        // and s, about 1.99e17, gives 18 significant digits.
        {std::ldexp(1.0, -681), -18, " 0.99671949510975675E-0205"},
        {std::ldexp(1.0, -681), -3, " 1.00E-0205"},
        {std::ldexp(1.0, -680), -18, " 1.99343899021951351E-0205"},
        {std::ldexp(1.0, -680), -3, " 1.99E-0205"},
        // 2^681: E = 204, one below floor(log10 2^681) = 205, so s, about 1.003e18,
        // reaches 10^18 and the division by 10 corrects E.
        {std::ldexp(1.0, 681), -18, " 1.00329130202262373E+0205"},
    };
    for (const row& r : rows) EXPECT_EQ(field(ext_from_double(r.value), 0, r.digits), r.text) << r.value << " " << r.digits;
}

TEST(FormatReal, SpecialBitPatterns) {
    ext_init();
    auto text = [](ext80_bits b) {
        const real_text t = format_real(ext_from_bits(b), 0);
        return std::string(t.bytes, size_t(t.length));
    };
    EXPECT_EQ(text({0xFFFF, 0x8000000000000000ull}), "-INF");
    EXPECT_EQ(text({0x7FFF, 0x8000000000000001ull}), "INF");  // only the upper 16 bits decide
    EXPECT_EQ(text({0xFFFF, 0xC000000000000000ull}), "NAN");  // no sign on a NaN
    EXPECT_EQ(text({0x0000, 0x0000000000000001ull}), "0");    // exponent field zero reads as zero
    EXPECT_EQ(text({0x8000, 0x4000000000000000ull}), "-0");
    // The longest fixed text: minus sign, 36 integer digits, point, 18 fraction digits.
    const real_text longest = format_real(ext_from_double(-std::nextafter(1e36, 0.0)), 18);
    EXPECT_EQ(longest.length, REAL_TEXT_MAX);
    EXPECT_EQ(ext_flags(), 0u);
}

// The round trip of the text holds for doubles, the values the solver formats, but
// not for every 80-bit value. -999997824699999715335925958417842176 (significand
// C097B307030A7BE2h, sign and exponent C076h) shows 18 digits ending in 715; they read
// back two units in the last place higher, on a value whose scaled form lands on a tie
// and shows ...716. Its double, ...644 (C097B307030A7800h), reads back as itself.
TEST(FormatReal, TheTextOfAValueOfMoreThan53BitsMayReadBackOntoAnother) {
    ext_init();
    auto text = [](ext80 v) {
        const real_text t = format_real(v, 0);
        return std::string(t.bytes, size_t(t.length));
    };
    auto read = [](const std::string& t) {
        ext80 v{};
        int used = 0;
        EXPECT_TRUE(convert_real(reinterpret_cast<const uint8_t*>(t.data()), int(t.size()), v, used)) << t;
        return v;
    };
    const ext80 value = ext_from_bits({0xC076, 0xC097B307030A7BE2ull});
    EXPECT_EQ(text(value), "-999997824699999715000000000000000000");
    EXPECT_EQ(ext_to_bits(read(text(value))), (ext80_bits{0xC076, 0xC097B307030A7BE4ull}));
    EXPECT_EQ(text(read(text(value))), "-999997824699999716000000000000000000");
    const ext80 widened = ext_from_double(ext_to_double(value));
    EXPECT_EQ(text(widened), "-999997824699999644000000000000000000");
    EXPECT_EQ(text(read(text(widened))), text(widened));
    EXPECT_EQ(ext_flags(), 0u);
}

}  // namespace
}  // namespace solver
