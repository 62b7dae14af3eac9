#include "text_input.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "exact_power_of_ten.h"
#include "memory_input.h"

namespace solver {
namespace {

using testing::memory_source;

// What the main flow's input statement makes of the bytes: read_real, read_integer
// (kept as its low 16 bits), skip_line.
struct reading {
    ext80_bits x;
    int16_t n;
    uint16_t error;
    size_t consumed;
};

reading read_test(const std::string& bytes, size_t chunk = TEXT_BUFFER_SIZE) {
    ext_init();
    pending_io_error = 0;
    memory_source source{bytes, chunk};
    input_stream in = testing::stream_over(source);
    const ext80 x = read_real(in);
    const int16_t n = static_cast<int16_t>(static_cast<uint16_t>(read_integer(in)));
    skip_line(in);
    reading r{ext_to_bits(x), n, pending_io_error, testing::consumed(source, in)};
    pending_io_error = 0;
    return r;
}

ext80_bits bits_of(double d) { return ext_to_bits(ext_from_double(d)); }

struct reading_case {
    std::string input;
    ext80_bits x;
    int16_t n;
    uint16_t error;
};

const ext80_bits ZERO = bits_of(0.0);

const reading_case READING_CASES[] = {
    {"6 1", bits_of(6), 1, 0},
    {"  6\t2\r\n", bits_of(6), 2, 0},
    {"6\r\n\r\n2\r\n", bits_of(6), 2, 0},
    {"6\n1\n", bits_of(6), 1, 0},
    {"6e0 1", bits_of(6), 1, 0},
    {"-6 1", bits_of(-6), 1, 0},
    {"+6 1", bits_of(6), 1, 0},
    {".5 1", bits_of(0.5), 1, 0},
    {"5. 1", bits_of(5), 1, 0},
    {". 1", ZERO, 1, 0},
    {"-0 1", bits_of(-0.0), 1, 0},
    {"1E$10 1", bits_of(1e16), 1, 0},
    {"1e-4998 1", ZERO, 1, 0},  // below the 80-bit range: zero, no error
    {"1e4933 1", ZERO, 0, 106},
    {"1e4999 1", ZERO, 0, 106},
    {"0e4999 1", ZERO, 0, 106},
    {"1e-4999 1", ZERO, 0, 106},
    {"1e 1", ZERO, 0, 106},
    {"1e+ 1", ZERO, 0, 106},
    {"1e5x 1", ZERO, 0, 106},
    {"12abc 1", ZERO, 0, 106},
    {"6,5 1", ZERO, 0, 106},
    {"0x10 1", ZERO, 0, 106},
    {"- 1", ZERO, 0, 106},
    {"+ 1", ZERO, 0, 106},
    {"-. 1", bits_of(-0.0), 1, 0},
    {"abc", ZERO, 0, 106},
    {"", ZERO, 0, 0},
    {"   \r\n\t ", ZERO, 0, 0},
    {"6", bits_of(6), 0, 0},
    {"6\x1A" "1", bits_of(6), 0, 0},
    {"\x1A" "6 1", ZERO, 0, 0},
    {"6 70000", bits_of(6), 4464, 0},
    {"6 -1", bits_of(6), -1, 0},
    {"6 32768", bits_of(6), -32768, 0},
    {"6 65536", bits_of(6), 0, 0},
    {"6 100000", bits_of(6), -31072, 0},
    {"6 2147483647", bits_of(6), -1, 0},
    {"6 -2147483648", bits_of(6), 0, 0},
    {"6 2147483648", bits_of(6), 0, 106},
    {"6 $10", bits_of(6), 16, 0},
    {"6 $FFFFFFFF", bits_of(6), -1, 0},
    {"6 1.5", bits_of(6), 0, 106},
    {"6 1abc", bits_of(6), 0, 106},
    {"6 " + std::string(33, '0') + "5", bits_of(6), 0, 0},  // n is the first 32 zeros
    {"6 " + std::string(31, '0') + "3", bits_of(6), 3, 0},  // a token of exactly 32 bytes is whole
    {std::string(63, '0') + "6 1", bits_of(6), 1, 0},       // and so is one of exactly 64
    {std::string("\0\x01", 2) + "6\x1F" "1 \x7F\xFF", bits_of(6), 1, 0},  // control bytes separate
    {"6 1\x7F", bits_of(6), 0, 106},  // DEL is a token byte
    {"6\xC3\xA9 1", ZERO, 0, 106},   // so is every byte above 7Fh
};

TEST(ReadInput, ReadingTableWhateverTheRefillSize) {
    for (const reading_case& c : READING_CASES) {
        for (size_t chunk = 1; chunk <= TEXT_BUFFER_SIZE; ++chunk) {
            const reading r = read_test(c.input, chunk);
            ASSERT_EQ(r.x, c.x) << "input '" << c.input << "' chunk " << chunk;
            ASSERT_EQ(r.n, c.n) << "input '" << c.input << "' chunk " << chunk;
            ASSERT_EQ(r.error, c.error) << "input '" << c.input << "' chunk " << chunk;
        }
    }
}

TEST(ReadInput, TheRestOfTheLineIsSkippedAndNothingBehindItRead) {
    for (size_t chunk : {size_t(1), size_t(3), size_t(128)}) {
        EXPECT_EQ(read_test("6 1 7 z\r\n9", chunk).consumed, 9u);  // up to and including the LF
        EXPECT_EQ(read_test("6 1\r9", chunk).consumed, 4u);        // a lone CR ends the line
        EXPECT_EQ(read_test("6\x1A" "1 2", chunk).consumed, 1u);   // EOF_MARK is never consumed
        EXPECT_EQ(read_test("6 1\n2\n", chunk).consumed, 6u);      // no CR: to the end of input
    }
}

TEST(ReadInput, ValuesNearTheTopOfTheRange) {
    // 10^4932 is within the 80-bit range; the store into a double fails later, not here.
    const reading big = read_test("1e4932 1");
    EXPECT_EQ(big.error, 0);
    EXPECT_EQ(big.n, 1);
    EXPECT_EQ(big.x.sign_exponent & 0x7FFF, 16383 + 16383);  // 10^4932 lies in [2^16383, 2^16384)
    const reading e400 = read_test("1e400 1");
    EXPECT_EQ(e400.error, 0);
    EXPECT_TRUE(std::isinf(ext_to_double(ext_from_bits(e400.x))));
    ext_clear_flags();
}

TEST(ReadInput, LongMantissaIsAccumulatedWithARoundingAfterEveryStep) {
    // 1 followed by 30 zeros: one unit in the last place below the value nearest 10^30.
    ext80_bits nearest = testing::nearest_ext80(testing::exact_power_of_ten(30));
    const reading r = read_test(std::string("1").append(30, '0').append(" 1"));
    EXPECT_EQ(r.x.sign_exponent, nearest.sign_exponent);
    EXPECT_EQ(r.x.significand, nearest.significand - 1);
    EXPECT_EQ(ext_to_double(ext_from_bits(r.x)), 1e30);
}

TEST(ReadInput, TokensLongerThanTheLimitAreSplit) {
    // x is made of the first 64 bytes (1 and 63 zeros), n of the 65th, and 3 is skipped.
    const reading r = read_test(std::string("1").append(64, '0').append(" 3"));
    EXPECT_EQ(r.error, 0);
    EXPECT_EQ(r.n, 0);
    ext80 expected = ext_from_int32(1);
    for (int k = 0; k < 63; ++k) expected = ext_add(ext_mul(expected, ext_from_int32(10)), ext_from_int32(0));
    EXPECT_EQ(r.x, ext_to_bits(expected));
}

TEST(ReadInput, AFailedReadIsRecordedAndTheTokenBeforeItStillCounts) {
    ext_init();
    struct row { std::string bytes; int fail_at; ext80_bits x; uint16_t error; };
    for (const row& c : {row{"6 1", 1, bits_of(6), 5},    // "6" read, then the read fails
                         row{"1e 1", 2, ZERO, 106},       // "1e" cut short is invalid
                         row{"6 1", 0, ZERO, 5}}) {       // nothing read at all
        pending_io_error = 0;
        memory_source source{c.bytes, 1};
        source.fail_at_refill = c.fail_at;
        input_stream in = testing::stream_over(source);
        const ext80 x = read_real(in);
        EXPECT_EQ(ext_to_bits(x), c.x) << c.bytes;
        const int refills = source.refills;
        EXPECT_EQ(read_integer(in), 0);
        skip_line(in);
        EXPECT_EQ(source.refills, refills) << "readers after a failure read nothing";
        EXPECT_EQ(pending_io_error, c.error) << c.bytes;
    }
    pending_io_error = 0;
}

TEST(ReadInput, EveryReaderAsksAgainAtTheEndOfInput) {
    pending_io_error = 0;
    memory_source source{"", 128};
    input_stream in = testing::stream_over(source);
    read_real(in);
    read_integer(in);
    skip_line(in);
    EXPECT_EQ(source.refills, 3);
}

// n / 10^k rounded once to a 64-bit significand, to nearest with ties to even, in
// exact integer arithmetic: what a token of the digits of n with k of them behind the
// point (or with the exponent -k) reads as. For 2^24 <= n < 2^64 the digits accumulate
// exactly, and 10^k with 1 <= k <= 7 is one exact small power, so the scaling is one
// rounded division.
ext80_bits nearest_quotient(uint64_t n, int k) {
    using u128 = unsigned __int128;
    uint64_t d = 1;
    for (int j = 0; j < k; ++j) d *= 10;
    const u128 scaled = u128{n} << 64;  // n * 2^64 / d has at least 64 bits for n >= 2^24
    const u128 q = scaled / d;
    const bool sticky = scaled % d != 0;
    int length = 0;
    for (u128 t = q; t; t >>= 1) ++length;
    const int drop = length - 64;
    uint64_t kept = uint64_t(q >> drop);
    const u128 rest = q & ((u128{1} << drop) - 1), half = u128{1} << (drop - 1);
    int exponent = drop - 1;  // the value is kept * 2^(drop - 64) = 1.f * 2^(drop - 1)
    if (rest > half || (rest == half && (sticky || (kept & 1)))) {
        if (++kept == 0) {
            kept = uint64_t{1} << 63;
            ++exponent;
        }
    }
    return {uint16_t(16383 + exponent), kept};
}

TEST(ReadInput, ANegativePowerOfTenDividesOnce) {
    // 14700823112803185001e-3 is one of the tokens whose value a multiplication by the
    // rounded reciprocal 1/1000 would change in its last bit (as about 1 in 10^4 does).
    EXPECT_EQ(read_test("14700823112803185001e-3 0").x, nearest_quotient(14700823112803185001ull, 3));
    std::mt19937_64 rng(15);
    for (int n = 0; n < 200000; ++n) {
        const int shift = int(rng() % 40);
        const uint64_t digits = std::max(rng() >> shift, uint64_t{1} << 24);
        const int k = 1 + int(rng() % 7);
        const std::string all = std::to_string(digits), point_at = all.substr(0, all.size() - size_t(k));
        const std::string token = n % 2 ? point_at + "." + all.substr(point_at.size()) : all + "e-" + std::to_string(k);
        ASSERT_EQ(read_test(token + " 1").x, nearest_quotient(digits, k)) << token;
    }
}

struct integer_case {
    std::string token;
    bool ok;
    int32_t value;
};

TEST(ConvertInteger, DecimalAndDollarHexadecimalForms) {
    const integer_case cases[] = {
        {"0", true, 0}, {"-0", true, 0}, {"+5", true, 5}, {"007", true, 7},
        {"2147483647", true, 2147483647}, {"-2147483648", true, INT32_MIN},
        {"2147483648", false, 0}, {"-2147483649", false, 0},
        {"2684354559", false, 0},   // accumulates below 2^32, but the sign bit is set
        {"2684354560", false, 0},   // 268435456 before the last digit: refused
        {std::string("-").append(40, '0').append("1"), true, -1},
        {"$10", true, 16}, {"$ff", true, 255}, {"$FFFFFFFF", true, -1}, {"-$FFFFFFFF", true, 1},
        {"$80000000", true, INT32_MIN}, {"-$80000000", true, INT32_MIN}, {"$0000000000001", true, 1},
        {"$100000000", false, 0}, {"$", false, 0}, {"-$", false, 0}, {"$g", false, 0}, {"$1 ", false, 0},
        {"", false, 0}, {"-", false, 0}, {"+", false, 0}, {"--1", false, 0}, {"1-", false, 0}, {"1.0", false, 0},
    };
    for (const integer_case& c : cases) {
        int32_t v = 12345;
        const bool ok = convert_integer(reinterpret_cast<const uint8_t*>(c.token.data()), int(c.token.size()), v);
        EXPECT_EQ(ok, c.ok) << c.token;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.token;
        }
    }
}

}  // namespace
}  // namespace solver
