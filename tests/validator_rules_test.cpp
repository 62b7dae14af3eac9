// The validator's rules, in-process: byte strings with the bounds given as flags, and
// the verdict and reason each must get; every rule and bound at and around its edge.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "validate/decimal.h"
#include "validate/validation.h"

namespace organiser {
namespace {

// Turns a case's flags into bounds through take_bound_flag, the same function BadFlagValues tests
// on its own, so the tables can spell bounds as flags. An empty list leaves the bounds as
// default-constructed.
test_bounds bounds_from(const std::vector<std::string>& flags) {
    test_bounds bounds;
    // The header has no step because take_bound_flag itself moves i past what it took: two entries
    // for "--x-min", "12", but one for "--x-min=100".
    for (size_t i = 0; i < flags.size();) {
        std::string error;
        // ADD_FAILURE records the failure and lets the function go on. The ASSERT macros return
        // without a value, so they would not compile in a function that returns bounds.
        if (take_bound_flag(flags, i, bounds, error) != flag_taken::yes) ADD_FAILURE() << flags[i] << ": " << error;
    }
    return bounds;
}

// One input with the exact verdict expected for it. The reason is compared whole, so a changed
// word or column in a message needs the same change in the table.
struct rule_case {
    // Held as a std::string so that a NUL can be part of the input. Such a case must give its
    // length, as in std::string("12 3\0\n", 6); built from the bare literal, it would end at the
    // NUL and test "12 3" instead.
    std::string bytes;
    std::vector<std::string> flags;
    // The opening words matter too: a reason that begins with "the " marks a verdict reached after
    // the reading, and the test with chunks leaves such cases out. A fault found while reading
    // begins with "line ".
    std::string reason;  // empty: valid
};

// A 1 and 63 zeros, 64 bytes in all. X64 and X65 must stay above RULE_CASES: these strings are
// built at start-up in the order of their definitions, and the table copies them.
const std::string X64 = "1" + std::string(63, '0');
// One byte longer than X64. The 65th byte is the first too many, hence column 65 in its case.
const std::string X65 = X64 + "0";

// Columns count bytes from 1: in "12 3\n" x starts at 1, the blank is 3, n is 4 and the line end
// is 5. Something missing is reported where it should have stood, so "12" gives column 3. With 33
// digits in n, the one too many is at 4 + 32 = 36. Literals such as "\x1A" "3" are split because a
// hex escape takes in each hex digit that follows; unsplit, the 3 would become part of the escape.
const rule_case RULE_CASES[] = {
    // Valid tests, at the edges of the form.
    {"12 3\n", {}, ""},
    {"0 0\n", {}, ""},
    {"-4 0\n", {}, ""},
    {"0.5 0\n", {}, ""},
    {"-0.05 0\n", {}, ""},
    {"6.00001 1\n", {}, ""},
    {"1 32767\n", {}, ""},
    {"6 -2147483648\n", {}, ""},
    {"6 2147483647\n", {}, ""},  // n used: -1
    {X64 + " 0\n", {}, ""},      // the longest x the solver takes whole
    {"12 3\r\n", {"--crlf"}, ""},
    // Bytes before x, and x itself.
    {"", {}, "line 1, column 1: the test is empty"},
    {"\n", {}, "line 1, column 1: an empty line where the test should be"},
    {" 12 3\n", {}, "line 1, column 1: a blank before x"},
    {"\t12 3\n", {}, "line 1, column 1: a tab before x"},
    {"+12 3\n", {}, "line 1, column 1: a plus sign before x; a positive x is written without a sign"},
    {".5 0\n", {}, "line 1, column 1: x begins with a point; write 0.5, not .5"},
    {"\xEF\xBB\xBF" "12 3\n", {},
     "line 1, column 1: x begins with the byte EFh, which begins a byte order mark; x is written in decimal digits"},
    {"x 3\n", {}, "line 1, column 1: x begins with 'x'; x is written in decimal digits"},
    {"05 1\n", {}, "line 1, column 1: a leading zero in x"},
    {"00.5 1\n", {}, "line 1, column 1: a leading zero in x"},
    {"-05 1\n", {}, "line 1, column 2: a leading zero in x"},
    {"-0 1\n", {}, "line 1, column 1: x is minus zero; zero is written 0"},
    {"-0.0 1\n", {}, "line 1, column 4: a trailing zero in x's fraction"},
    {"1.50 1\n", {}, "line 1, column 4: a trailing zero in x's fraction"},
    {"5. 0\n", {}, "line 1, column 2: x ends in a point; a whole x is written without one"},
    {"- 1\n", {}, "line 1, column 2: x's minus sign is not followed by a digit"},
    {"-.5 0\n", {}, "line 1, column 2: a point right after x's minus sign; write -0.5, not -.5"},
    {"1.2.3 0\n", {}, "line 1, column 4: a second point in x"},
    {"1e3 1\n", {}, "line 1, column 2: an exponent in x; it is written in plain decimal digits"},
    {"1,5 1\n", {}, "line 1, column 2: a comma in x; the decimal point is '.'"},
    {"1-2 1\n", {}, "line 1, column 2: a sign inside x"},
    {"1\x80" "2 3\n", {}, "line 1, column 2: the byte 80h in x"},
    {X65 + " 0\n", {},
     "line 1, column 65: x has more than 64 bytes; the solver's reader takes at most 64 for x and would split it"},
    // Between x and n, and n itself.
    {"12\t3\n", {}, "line 1, column 3: a tab after x; one blank separates x and n"},
    {"12\x1A" "3\n", {}, "line 1, column 3: the byte 1Ah after x; one blank separates x and n"},
    {"12  3\n", {}, "line 1, column 4: two blanks between x and n"},
    {"12 \t3\n", {}, "line 1, column 4: a tab between x and n; one blank separates them"},
    {"12\n", {}, "line 1, column 3: n is missing: the line ends after x"},
    {"12", {}, "line 1, column 3: n is missing: the input ends after x"},
    {"1.50", {}, "line 1, column 4: a trailing zero in x's fraction"},
    {"12 \n", {}, "line 1, column 4: n is missing: the line ends after the blank"},
    {"12 ", {}, "line 1, column 4: n is missing: the input ends after the blank"},
    {"12 +3\n", {}, "line 1, column 4: a plus sign before n; a positive n is written without a sign"},
    {"12 03\n", {}, "line 1, column 4: a leading zero in n"},
    {"12 -0\n", {}, "line 1, column 4: n is minus zero; zero is written 0"},
    {"12 -03\n", {}, "line 1, column 5: a leading zero in n"},
    {"12 -\n", {}, "line 1, column 5: n's minus sign is not followed by a digit"},
    {"12 3.0\n", {}, "line 1, column 5: a point in n; n is a whole number"},
    {"12 1e3\n", {}, "line 1, column 5: an exponent in n; it is written in plain decimal digits"},
    {"12 $10\n", {}, "line 1, column 4: n begins with '$'; n is written in decimal digits"},
    {"12 2147483648\n", {}, "line 1, column 4: n = 2147483648 is outside the 32-bit range of n, -2147483648 to 2147483647"},
    {"12 -2147483649\n", {}, "line 1, column 4: n = -2147483649 is outside the 32-bit range of n, -2147483648 to 2147483647"},
    {"12 " + std::string(32, '1') + "\n", {},
     "line 1, column 4: n = " + std::string(32, '1') + " is outside the 32-bit range of n, -2147483648 to 2147483647"},
    {"12 " + std::string(33, '1') + "\n", {},
     "line 1, column 36: n has more than 32 bytes; the solver's reader takes at most 32 for n and would split it"},
    // The line end and what follows it.
    {"12 3", {}, "line 1, column 5: the line end is missing after n"},
    {"12 3 \n", {}, "line 1, column 5: a blank after n; the line ends right after n"},
    {"12 3\t\n", {}, "line 1, column 5: a tab after n; the line ends right after n"},
    {std::string("12 3\0\n", 6), {}, "line 1, column 5: a NUL byte after n; the line ends right after n"},
    {"12 3\r\n", {}, "line 1, column 5: a CR at the line end; the line ends in LF alone (in CR LF with --crlf)"},
    {"12 3\n", {"--crlf"}, "line 1, column 5: the line ends in LF alone; with --crlf it ends in CR LF"},
    {"12 3", {"--crlf"}, "line 1, column 5: the line end CR LF is missing after n"},
    {"12 3\r", {"--crlf"}, "line 1, column 6: the input ends after CR; LF is missing"},
    {"12 3\r3\n", {"--crlf"}, "line 1, column 6: a CR without LF after it"},
    {"12 3\n\n", {}, "line 2, column 1: a line end (LF) after the line end; the file ends with the test's one line"},
    {"12 3\n\x1A", {}, "line 2, column 1: the byte 1Ah after the line end; the file ends with the test's one line"},
    {"12 3\n12 3\n", {}, "line 2, column 1: '1' after the line end; the file ends with the test's one line"},
    {"12 3\r\n\r\n", {"--crlf"}, "line 2, column 1: a CR after the line end; the file ends with the test's one line"},
    // Bounds, at and around each edge.
    {"12 3\n", {"--x-min", "12"}, ""},
    {"12 3\n", {"--x-min", "12.0000000000000000000001"}, "line 1, column 1: x = 12 is below --x-min 12.0000000000000000000001"},
    {"12 3\n", {"--x-min=100"}, "line 1, column 1: x = 12 is below --x-min 100"},
    {"12 3\n", {"--x-max", "12.000"}, ""},
    {"12 3\n", {"--x-max", "11.99"}, "line 1, column 1: x = 12 is above --x-max 11.99"},
    {"-0.5 0\n", {"--x-min", "-0.5"}, ""},
    {"-0.5 0\n", {"--x-min", "-0.49"}, "line 1, column 1: x = -0.5 is below --x-min -0.49"},
    {"-0.5 0\n", {"--x-max", "-00.50"}, ""},
    {"0 0\n", {"--x-min", "-0", "--x-max", "+0"}, ""},
    {"0.05 0\n", {"--x-max", "0.5"}, ""},
    {"0.5 0\n", {"--x-max", "0.05"}, "line 1, column 1: x = 0.5 is above --x-max 0.05"},
    {"12345678901234567890123 0\n", {"--x-max", "12345678901234567890122.9"},
     "line 1, column 1: x = 12345678901234567890123 is above --x-max 12345678901234567890122.9"},
    {"12.5 0\n", {"--integer"}, "line 1, column 3: x has a point; --integer allows whole numbers only"},
    {"0.5 0\n", {"--integer"}, "line 1, column 2: x has a point; --integer allows whole numbers only"},
    {"12 3\n", {"--integer"}, ""},
    {"12 3\n", {"--n-min", "3", "--n-max", "3"}, ""},
    {"12 3\n", {"--n-min", "4"}, "line 1, column 4: n = 3 is below --n-min 4"},
    {"12 3\n", {"--n-max", "2"}, "line 1, column 4: n = 3 is above --n-max 2"},
    {"6 -5\n", {"--n-min", "-4"}, "line 1, column 3: n = -5 is below --n-min -4"},
    {"12 3\n", {"--max-candidates", "0"}, "the test's searches pass more than --max-candidates 0 candidates (the run stopped at 5)"},
    {"6 0\n", {"--max-candidates", "0"}, ""},  // no application, no search
    // Tests that the solver does not answer: its own report, and each mode's when they differ.
    {"0.5 1\n", {}, "the solver ends with Runtime error 200 at 0002:003A. (x below 1: no divisor candidate, division by zero)"},
    {"-4 1\n", {}, "the solver ends with Runtime error 207 at 0002:0022. (x negative: no square root, invalid floating-point operation)"},
    {"0 1\n", {},
     "the solver ends with Runtime error 207 at 0002:003A. (x below 1: no divisor candidate, invalid floating-point operation) under 87=Y, and ends with Runtime error 200 at 0002:003A. (x below 1: no divisor candidate, division by zero) under 87=N"},
    {"8 28\n", {},
     "the solver ends with Runtime error 207 at 0002:004E. (a quotient of the divisor search beyond 32 bits, invalid floating-point operation) under 87=Y, and ends with Runtime error 205 at 0002:0047. (a quotient of the divisor search beyond 32 bits, floating-point overflow or a conversion beyond 32 bits) under 87=N"},
    {"1099511627689 1\n", {},
     "the solver ends with Runtime error 207 at 0002:004E. (a quotient of the divisor search beyond 32 bits, invalid floating-point operation) under 87=Y, and ends with Runtime error 205 at 0002:0047. (a quotient of the divisor search beyond 32 bits, floating-point overflow or a conversion beyond 32 bits) under 87=N"},
    {"4611686018427387904 1\n", {},
     "the solver ends with Runtime error 207 at 0002:0036. (an argument of 2^62 or more: its square root beyond a 32-bit candidate, invalid floating-point operation) under 87=Y, and ends with Runtime error 205 at 0002:002F. (an argument of 2^62 or more: its square root beyond a 32-bit candidate, floating-point overflow or a conversion beyond 32 bits) under 87=N"},
};

TEST(ValidatorRules, EveryRuleAndBound) {
    for (const rule_case& c : RULE_CASES) {
        // Bounds are built anew for each case, so no flag carries over into the next one.
        const verdict v = validate_test(c.bytes, bounds_from(c.flags));
        // The flag and the text are checked separately: a verdict marked valid that still carries
        // a reason, or one refused without a reason, fails here.
        EXPECT_EQ(v.valid, c.reason.empty()) << c.bytes;
        EXPECT_EQ(v.reason, c.reason) << c.bytes;
    }
}

// Takes the count from a run without bounds and uses it as the bound of the next two runs, so no
// count has to be written here. If the count is N, a bound of N must pass and N - 1 must fail.
TEST(ValidatorRules, TheCandidateBoundAtItsEdge) {
    // 8 27 passes some millions of candidates; the bound holds at the count itself.
    const verdict free = validate_test("8 27\n", {});
    // An ASSERT, since the runs below build on this verdict's count and would mean nothing if it
    // were refused.
    ASSERT_TRUE(free.valid);
    // The answer ends in CR LF although the test's own line ends in LF alone.
    EXPECT_EQ(free.answer, "9523075842834432\r\n");
    const std::string count = std::to_string(free.candidates);
    EXPECT_TRUE(validate_test("8 27\n", bounds_from({"--max-candidates", count})).valid);
    // The count is in the millions, so taking one off cannot go below zero.
    const verdict over = validate_test("8 27\n", bounds_from({"--max-candidates", std::to_string(free.candidates - 1)}));
    EXPECT_FALSE(over.valid);
    // rfind with position 0 can match only at the very start, so this tests for a prefix. The
    // bound and the stopping count that follow in the message are left open.
    EXPECT_EQ(over.reason.rfind("the test's searches pass more than --max-candidates ", 0), 0u) << over.reason;
}

TEST(ValidatorRules, TheSameVerdictWhateverTheChunks) {
    // The bytes arrive in pieces of every size; the first fault stops the reading. (The
    // solver's verdicts come after the reading, whole, and are not run again here.)
    for (const rule_case& c : RULE_CASES) {
        // Skips the cases whose reason comes from the solver's run or from the candidate bound,
        // recognised by their first word.
        if (c.reason.rfind("the ", 0) == 0) continue;
        const test_bounds bounds = bounds_from(c.flags);
        // The verdict on the input given in one call is the reference for the pieces.
        const verdict whole = validate_test(c.bytes, bounds);
        // The sizes move the cuts: "12 3\r\n" has its CR and LF apart in pieces of 1, and together
        // in pieces of 2 and of 3.
        for (size_t piece = 1; piece <= 3; ++piece) {
            // A new state for each size, because feeding changes it and a fault from one round
            // must not reach the next.
            validation v{bounds, {}, std::nullopt};
            // The loop ends when the bytes run out or feed_validation returns false. substr cuts
            // the last piece to what is left: the 5 bytes of "12 3\n" go in as 2, 2 and 1. Empty
            // input is never fed at all.
            for (size_t at = 0; at < c.bytes.size() && feed_validation(v, std::string_view(c.bytes).substr(at, piece));)
                at += piece;
            // Called also when the feeding stopped early, since the verdict comes from here. For
            // empty input this call alone must report that the test is empty.
            const verdict pieces = finish_validation(v);
            EXPECT_EQ(pieces.reason, whole.reason) << c.bytes << " in pieces of " << piece;
        }
    }
}

// Separates three outcomes: a known flag with a missing or unusable value is bad, an unknown flag
// is no, and two well-formed bounds that exclude each other are found only by contradiction_in.
TEST(ValidatorRules, BadFlagValues) {
    // Two numbers are each one past a 64-bit limit: 9223372036854775808 is 2^63, too large for a
    // signed bound on n, and 18446744073709551616 is 2^64, too large for the candidate count.
    // "--integer" takes no value, so giving it one is bad.
    const std::vector<std::vector<std::string>> bad = {
        {"--x-min"}, {"--x-min", "abc"}, {"--x-min", "1e5"}, {"--x-min", "."}, {"--x-max", ""},
        {"--n-min", "1.5"}, {"--n-max", "9223372036854775808"}, {"--n-min", "-"}, {"--max-candidates", "-1"},
        {"--max-candidates", "18446744073709551616"}, {"--integer=yes"},
    };
    for (const auto& flags : bad) {
        test_bounds bounds;
        size_t i = 0;
        std::string error;
        EXPECT_EQ(take_bound_flag(flags, i, bounds, error), flag_taken::bad) << flags[0];
        // A refusal must also say why; the wording is left open.
        EXPECT_FALSE(error.empty()) << flags[0];
    }
    test_bounds bounds;
    size_t i = 0;
    std::string error;
    EXPECT_EQ(take_bound_flag({"--frob"}, i, bounds, error), flag_taken::no);
    // The fraction counts in the comparison: 2 is above 1.5. The message repeats both bounds as
    // they were written.
    EXPECT_EQ(contradiction_in(bounds_from({"--x-min", "2", "--x-max", "1.5"})), "--x-min 2 is above --x-max 1.5");
    EXPECT_EQ(contradiction_in(bounds_from({"--n-min", "2", "--n-max", "1"})), "--n-min 2 is above --n-max 1");
    // Both ends of the signed 64-bit range are accepted as bounds on n, though n itself has 32
    // bits. An empty string means no contradiction.
    EXPECT_EQ(contradiction_in(bounds_from({"--n-min", "-9223372036854775808", "--n-max", "9223372036854775807"})), "");
}

TEST(Decimals, ComparedExactlyAsWritten) {
    // The order is -1, 0 or 1 for a below, equal to or above b, and is compared as exactly that
    // number. Spellings refused for a test's x, such as "+7", ".5", "2." and "007.000", are
    // accepted here. The 30-digit pair differs only in its last digit, which a double could not
    // tell apart.
    const struct { const char *a, *b; int order; } cases[] = {
        {"0.5", "0.50", 0},     {"-0", "0", 0},           {"+7", "007.000", 0},  {"10", "9.99", 1},
        {"-1.5", "-1.25", -1},  {"0.05", "0.5", -1},      {".5", "0.4999999999999999999999", 1},
        {"-0.001", "0", -1},    {"123456789012345678901234567890", "123456789012345678901234567891", -1},
        {"2.", "2", 0},
    };
    for (const auto& c : cases) {
        decimal a, b;
        // Stops the test if either text is refused, since comparing a number that was not read
        // would prove nothing.
        ASSERT_TRUE(parse_decimal(c.a, a) && parse_decimal(c.b, b)) << c.a << " " << c.b;
        EXPECT_EQ(compare_decimals(a, b), c.order) << c.a << " " << c.b;
        // Swapping the operands must flip the sign, and equal values must stay 0 both ways.
        EXPECT_EQ(compare_decimals(b, a), -c.order) << c.a << " " << c.b;
    }
    // Floor goes down and ceil goes up, also below zero: -2.5 gives -3 and -2, where cutting off
    // the fraction would give -2 for both. Whole values stay as they are. Twenty nines exceed 64
    // bits, so both functions return the nearest end of the range instead of wrapping.
    const struct { const char* text; int64_t floor, ceil; } roundings[] = {
        {"2.5", 2, 3}, {"-2.5", -3, -2}, {"-2", -2, -2}, {"0.1", 0, 1}, {"-0.1", -1, 0},
        {"99999999999999999999", INT64_MAX, INT64_MAX}, {"-99999999999999999999", INT64_MIN, INT64_MIN},
    };
    for (const auto& r : roundings) {
        decimal d;
        ASSERT_TRUE(parse_decimal(r.text, d));
        EXPECT_EQ(floor_clamped(d), r.floor) << r.text;
        EXPECT_EQ(ceil_clamped(d), r.ceil) << r.text;
    }
}

}  // namespace
}  // namespace organiser
