// Writes the operation-level vectors of the working format (tests/ext80_vectors.inc)
// to standard output: the operands chosen here, and for each the result bits and
// flags that the x87 unit itself delivers, one instruction per vector.
//
//   build/release/tests/make_ext80_vectors > tests/ext80_vectors.inc
//
// The operands come in two kinds: named hard cases of each operation, and families
// built with exact integer arithmetic so that the exact result lies just beside a
// halfway point of the 64-bit grid (a division or a square root can never land on
// one exactly).

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "ext80.h"
#include "x87_oracle.h"

namespace {

using solver::ext80_bits;
using namespace solver::testing;
using u128 = unsigned __int128;

constexpr uint64_t TOP = uint64_t{1} << 63;
constexpr uint16_t BIAS = 16383;
constexpr uint16_t NEGATIVE = 0x8000;

// The value 2^e, e within the normal range.
constexpr ext80_bits power_of_two(int e) { return {uint16_t(BIAS + e), TOP}; }
constexpr ext80_bits negated(ext80_bits v) { return {uint16_t(v.sign_exponent ^ NEGATIVE), v.significand}; }
// 1 + k * 2^-63: k units in the last place above 1.
constexpr ext80_bits one_plus_units(uint64_t k) { return {BIAS, TOP | k}; }

constexpr ext80_bits ZERO{0x0000, 0};
constexpr ext80_bits MINUS_ZERO{0x8000, 0};
constexpr ext80_bits ONE{BIAS, TOP};
constexpr ext80_bits MINUS_ONE{BIAS | NEGATIVE, TOP};
constexpr ext80_bits TWO{BIAS + 1, TOP};
constexpr ext80_bits THREE{BIAS + 1, 0xC000000000000000};
constexpr ext80_bits HALF{BIAS - 1, TOP};
constexpr ext80_bits ONE_AND_A_HALF{BIAS, 0xC000000000000000};
constexpr ext80_bits BELOW_TWO{BIAS, ~uint64_t{0}};   // 2 - 2^-63
constexpr ext80_bits BELOW_ONE{BIAS - 1, ~uint64_t{0}};  // 1 - 2^-64
constexpr ext80_bits LARGEST{0x7FFE, ~uint64_t{0}};
constexpr ext80_bits SMALLEST_NORMAL{0x0001, TOP};
constexpr ext80_bits LARGEST_SUBNORMAL{0x0000, ~uint64_t{0} >> 1};
constexpr ext80_bits SMALLEST_SUBNORMAL{0x0000, 1};
constexpr ext80_bits PSEUDO_DENORMAL{0x0000, TOP};  // stands for 2^-16382
constexpr ext80_bits PLUS_INFINITY{0x7FFF, TOP};
constexpr ext80_bits MINUS_INFINITY{0xFFFF, TOP};
constexpr ext80_bits DEFAULT_NAN{0xFFFF, 0xC000000000000000};
constexpr ext80_bits QUIET_NAN{0x7FFF, 0xC000000000000123};
constexpr ext80_bits MINUS_QUIET_NAN{0xFFFF, 0xC000000000000123};  // same significand
constexpr ext80_bits LARGER_QUIET_NAN{0x7FFF, 0xE000000000000000};
constexpr ext80_bits SIGNALING_NAN{0x7FFF, 0x8000000000000001};
constexpr ext80_bits MINUS_SIGNALING_NAN{0xFFFF, 0x8000000000000001};  // same significand
constexpr ext80_bits LARGER_SIGNALING_NAN{0xFFFF, 0xBFFFFFFFFFFFFFFF};
constexpr ext80_bits UNNORMAL{0x4000, 0x4000000000000000};   // integer bit clear
constexpr ext80_bits PSEUDO_INFINITY{0x7FFF, 0};
constexpr ext80_bits PSEUDO_NAN{0x7FFF, 0x4000000000000001};

struct named {
    ext80_bits value;
    const char* name;
};

// The operands that decide an operation by their kind alone, crossed with each other.
const named SPECIALS[] = {
    {ZERO, "+0"}, {MINUS_ZERO, "-0"}, {ONE, "1"}, {MINUS_ONE, "-1"},
    {SMALLEST_SUBNORMAL, "smallest subnormal"}, {PSEUDO_DENORMAL, "pseudo-denormal"},
    {LARGEST, "largest"}, {PLUS_INFINITY, "+inf"}, {MINUS_INFINITY, "-inf"},
    {QUIET_NAN, "qnan"}, {MINUS_QUIET_NAN, "-qnan"}, {LARGER_QUIET_NAN, "larger qnan"},
    {DEFAULT_NAN, "default nan"}, {SIGNALING_NAN, "snan"}, {MINUS_SIGNALING_NAN, "-snan"},
    {LARGER_SIGNALING_NAN, "larger snan"},
    {UNNORMAL, "unnormal"}, {PSEUDO_INFINITY, "pseudo-infinity"}, {PSEUDO_NAN, "pseudo-nan"},
};

std::string text(ext80_bits v) {
    char s[48];
    std::snprintf(s, sizeof s, "{0x%04X, 0x%016" PRIX64 "}", v.sign_exponent, v.significand);
    return s;
}

// The pieces of a text in one string. (Chains of operator+ starting from a literal
// make g++ 12 warn falsely about overlapping copies.)
template <class... Parts>
std::string cat(const Parts&... parts) {
    std::string s;
    ((s += parts), ...);
    return s;
}

std::string flag_text(unsigned flags) {
    std::string s;
    for (const auto& [bit, name] : {std::pair{solver::EXT_INVALID, "EXT_INVALID"},
                                    std::pair{solver::EXT_DIVIDE_BY_ZERO, "EXT_DIVIDE_BY_ZERO"},
                                    std::pair{solver::EXT_OVERFLOW, "EXT_OVERFLOW"}})
        if (flags & bit) s += cat(s.empty() ? "" : " | ", name);
    return s.empty() ? "0" : s;
}

// Each table is collected as lines, one vector with its fields and a note, and
// printed whole.
struct table {
    const char* declaration;
    std::vector<std::string> lines;
    void add(std::initializer_list<std::string> fields, const std::string& note) {
        std::string line;
        for (const std::string& f : fields) line += cat(line.empty() ? "    {" : ", ", f);
        lines.push_back(cat(line, "},  // ", note));
    }
    void print() const {
        std::printf("\ninline constexpr %s[] = {\n", declaration);
        for (const std::string& l : lines) std::printf("%s\n", l.c_str());
        std::printf("};\n");
    }
};

table binary_table{"binary_vector BINARY_VECTORS", {}};
table unary_table{"unary_vector UNARY_VECTORS", {}};
table to_double_table{"to_double_vector TO_DOUBLE_VECTORS", {}};
table from_double_table{"from_double_vector FROM_DOUBLE_VECTORS", {}};
table to_int32_table{"to_int32_vector TO_INT32_VECTORS", {}};
table from_int32_table{"from_int32_vector FROM_INT32_VECTORS", {}};
table comparison_table{"comparison_vector COMPARISON_VECTORS", {}};

const struct {
    const char* name;
    x87_result (*unit)(ext80_bits, ext80_bits);
} BINARY[] = {{"add", x87_add}, {"sub", x87_sub}, {"mul", x87_mul}, {"div", x87_div}};

enum op_index { ADD, SUB, MUL, DIV };

void binary(op_index op, ext80_bits a, ext80_bits b, const std::string& note) {
    const x87_result r = BINARY[op].unit(a, b);
    binary_table.add({cat("binary_op::", BINARY[op].name), text(a), text(b), text(r.value), flag_text(r.flags)}, note);
}

void unary(bool square_root, ext80_bits a, const std::string& note) {
    const x87_result r = square_root ? x87_sqrt(a) : x87_round_to_integer(a);
    unary_table.add({square_root ? "unary_op::sqrt" : "unary_op::round_to_integer", text(a), text(r.value),
                     flag_text(r.flags)},
                    note);
}

std::string double_text(uint64_t bits) {
    char s[24];
    std::snprintf(s, sizeof s, "0x%016" PRIX64, bits);
    return s;
}

void to_double(ext80_bits a, const std::string& note) {
    const x87_double_result r = x87_to_double(a);
    to_double_table.add({text(a), double_text(r.bits), flag_text(r.flags)}, note);
}

void from_double(uint64_t a, const std::string& note) {
    const x87_result r = x87_from_double(a);
    from_double_table.add({double_text(a), text(r.value), flag_text(r.flags)}, note);
}

std::string int_text(int32_t i) { return i == INT32_MIN ? "INT32_MIN" : std::to_string(i); }

void to_int32(ext80_bits a, const std::string& note) {
    const x87_int_result nearest = x87_to_int32(a, false), toward_zero = x87_to_int32(a, true);
    to_int32_table.add({text(a), int_text(nearest.value), flag_text(nearest.flags), int_text(toward_zero.value),
                        flag_text(toward_zero.flags)},
                       note);
}

void from_int32(int32_t i) {
    const x87_result r = x87_from_int32(i);
    from_int32_table.add({int_text(i), text(r.value)}, std::to_string(i));
}

void compare(ext80_bits a, ext80_bits b, const std::string& note) {
    const x87_order o = x87_compare(a, b);
    auto truth = [](bool v) { return v ? "true" : "false"; };
    comparison_table.add({text(a), text(b), truth(o.less), truth(o.less_equal), truth(o.equal)}, note);
}

// A small fixed generator, so that the table is the same on every run.
uint64_t next_random(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ull;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// The inverse of an odd b modulo 2^64, by Newton's iteration (each step doubles the
// correct low bits, from 3 for b * b = 1 mod 8).
uint64_t inverse_mod_2_64(uint64_t b) {
    uint64_t x = b;
    for (int k = 0; k < 5; ++k) x *= 2 - b * x;
    return x;
}

// Dividends a and divisors b (both in [1, 2)) whose exact quotient lies one part in
// b * 2^65 of a unit above (delta = +1) or below (delta = -1) a halfway point: with
// a * 2^64 = q * b + r and r = (b + delta) / 2, the quotient is q + 1/2 + delta / (2b)
// in units of its last place. Solving q * b = -r mod 2^64 makes a a whole number.
void division_near_halfway(uint64_t& state, int delta) {
    for (int found = 0; found < 3;) {
        const uint64_t b = next_random(state) | TOP | 1;
        const uint64_t r = (b >> 1) + (delta > 0 ? 1 : 0);  // (b + delta) / 2, b odd
        const uint64_t q = (0 - r) * inverse_mod_2_64(b);
        const u128 n = u128{q} * b + r;  // no wrap: q * b <= (2^64 - 1)^2 and r < 2^63
        const uint64_t a = uint64_t(n >> 64);
        if (uint64_t(n) != 0 || !(q & TOP) || !(a & TOP) || a >= b) continue;
        binary(DIV, {BIAS, a}, {BIAS, b}, delta > 0 ? "quotient just above a halfway point"
                                                    : "quotient just below a halfway point");
        ++found;
    }
}

// Square roots just below and just above r + 1/2, for a random 64-bit r: the operand
// is the largest (X) and the smallest (X + 1) whole multiple of 2^s around
// r^2 + r < (r + 1/2)^2 = r^2 + r + 1/4 < r^2 + r + 1. s is 63 for r < 2^63.5, so that
// the operand lies in [1, 2), and 64 above, for [2, 4).
void square_roots_near_halfway(uint64_t& state) {
    for (int n = 0; n < 4; ++n) {
        const uint64_t r = next_random(state) | TOP;
        const u128 square_plus_root = u128{r} * r + r;
        const bool upper = (square_plus_root >> 127) != 0;
        const uint64_t x = uint64_t(square_plus_root >> (upper ? 64 : 63));
        const uint16_t field = upper ? BIAS + 1 : BIAS;
        unary(true, {field, x}, "root just below a halfway point");
        unary(true, {field, x + 1}, "root just above a halfway point");
    }
}

void binary_operations() {
    for (int op = ADD; op <= DIV; ++op)
        for (const named& a : SPECIALS)
            for (const named& b : SPECIALS)
                binary(op_index(op), a.value, b.value, cat(a.name, ", ", b.name));

    // Addition and subtraction.
    binary(ADD, ONE, power_of_two(-64), "tie, to the even 1");
    binary(ADD, one_plus_units(1), power_of_two(-64), "tie, up to the even neighbour");
    binary(ADD, ONE, {BIAS - 64, TOP | 1}, "just above a tie");
    binary(ADD, ONE, {BIAS - 65, ~uint64_t{0}}, "just below a tie");
    binary(ADD, ONE, power_of_two(-200), "far below: the sticky bit only");
    binary(ADD, BELOW_TWO, power_of_two(-64), "tie rounding up carries into the exponent");
    binary(ADD, BELOW_TWO, power_of_two(-63), "exact carry into the exponent");
    binary(ADD, LARGEST, power_of_two(16383 - 64), "half a unit above the largest: overflow");
    binary(ADD, LARGEST, power_of_two(16383 - 65), "a quarter unit above the largest: stays");
    binary(ADD, LARGEST, LARGEST, "overflow");
    binary(SUB, negated(LARGEST), LARGEST, "overflow to -inf");
    binary(ADD, LARGEST_SUBNORMAL, SMALLEST_SUBNORMAL, "subnormals sum to the smallest normal");
    binary(ADD, SMALLEST_SUBNORMAL, SMALLEST_SUBNORMAL, "subnormal sum");
    binary(SUB, SMALLEST_NORMAL, SMALLEST_SUBNORMAL, "difference below the normal range");
    binary(SUB, {0x0001, 0xC000000000000000}, SMALLEST_NORMAL, "cancellation into the subnormals");
    binary(ADD, PSEUDO_DENORMAL, PSEUDO_DENORMAL, "pseudo-denormals");
    binary(ADD, LARGEST, SMALLEST_SUBNORMAL, "exponents far apart");
    binary(SUB, ONE, BELOW_ONE, "exact cancellation to 2^-64");
    binary(SUB, ONE, power_of_two(-65), "tie below 1, to the even 1");
    binary(SUB, ONE, {BIAS - 65, TOP | 1}, "just beyond the tie below 1");
    binary(SUB, ONE, power_of_two(-200), "far below 1: the sticky bit only");
    binary(SUB, THREE, THREE, "x - x is +0");
    binary(ADD, negated(THREE), THREE, "-x + x is +0");
    binary(SUB, MINUS_ZERO, ZERO, "-0 - +0 is -0");
    binary(ADD, {BIAS + 63, ~uint64_t{0}}, ONE_AND_A_HALF, "integers near 2^64 plus a fraction");

    // Multiplication. (1 + 2^-32)^2 = 1 + 2^-31 + 2^-64: a tie to the even below;
    // (1 + 2^-32)(1 + 3 * 2^-32) = 1 + 2^-30 + 3 * 2^-64: a tie to the even above.
    binary(MUL, one_plus_units(uint64_t{1} << 31), one_plus_units(uint64_t{1} << 31), "tie, to the even below");
    binary(MUL, one_plus_units(uint64_t{1} << 31), one_plus_units(uint64_t{3} << 31), "tie, to the even above");
    binary(MUL, BELOW_TWO, BELOW_TWO, "just above an exact product");
    binary(MUL, THREE, ONE_AND_A_HALF, "exact");
    binary(MUL, LARGEST, TWO, "overflow");
    binary(MUL, LARGEST, one_plus_units(1), "overflow after rounding");
    binary(MUL, LARGEST, BELOW_ONE, "just below the largest");
    binary(MUL, SMALLEST_NORMAL, HALF, "exact subnormal");
    binary(MUL, SMALLEST_SUBNORMAL, HALF, "half the smallest subnormal: tie to 0");
    binary(MUL, SMALLEST_SUBNORMAL, ONE_AND_A_HALF, "1.5 subnormal units: tie to 2");
    binary(MUL, {0x0000, 5}, HALF, "2.5 subnormal units: tie to 2");
    binary(MUL, SMALLEST_SUBNORMAL, {BIAS - 1, 0xC000000000000000}, "0.75 subnormal units: to 1");
    binary(MUL, LARGEST_SUBNORMAL, one_plus_units(1), "subnormal rounding up to the smallest normal");
    binary(MUL, SMALLEST_NORMAL, negated(SMALLEST_NORMAL), "far below the subnormals: -0");
    binary(MUL, SMALLEST_SUBNORMAL, power_of_two(100), "subnormal operand, normal result");
    binary(MUL, PSEUDO_DENORMAL, THREE, "pseudo-denormal operand");
    // A carry into the exponent: a * b just below 2^127 (2 in value), within half a
    // unit; found by search for b = floor((2^127 - 1) / a).
    {
        uint64_t state = 11;
        for (int found = 0; found < 2;) {
            const uint64_t a = next_random(state) | TOP;
            const uint64_t b = uint64_t(((u128{1} << 127) - 1) / a);
            if (!(b & TOP)) continue;
            const u128 gap = (u128{1} << 127) - u128{a} * b;
            if (gap > (u128{1} << 62) || gap == 0) continue;
            binary(MUL, {BIAS, a}, {BIAS, b}, "rounding up carries into the exponent");
            ++found;
        }
    }

    // Division.
    binary(DIV, ONE, THREE, "1/3");
    binary(DIV, TWO, THREE, "2/3");
    binary(DIV, MINUS_ONE, THREE, "-1/3");
    binary(DIV, {BIAS + 2, 0xE000000000000000}, {BIAS + 1, 0xE000000000000000}, "exact: 7 / 3.5");
    binary(DIV, ONE, one_plus_units(1), "1/(1 + 2^-63)");
    binary(DIV, BELOW_TWO, one_plus_units(1), "(2 - 2^-63)/(1 + 2^-63)");
    binary(DIV, LARGEST, HALF, "overflow");
    binary(DIV, LARGEST, BELOW_ONE, "overflow after rounding");
    binary(DIV, SMALLEST_NORMAL, TWO, "exact subnormal");
    binary(DIV, SMALLEST_NORMAL, THREE, "rounded subnormal");
    binary(DIV, SMALLEST_NORMAL, one_plus_units(1), "just below the smallest normal");
    binary(DIV, SMALLEST_SUBNORMAL, TWO, "half the smallest subnormal: tie to 0");
    binary(DIV, {0x0000, 3}, TWO, "1.5 subnormal units: tie to 2");
    binary(DIV, {0x0000, 5}, TWO, "2.5 subnormal units: tie to 2");
    binary(DIV, {0x0000, 7}, TWO, "3.5 subnormal units: tie to 4");
    binary(DIV, SMALLEST_SUBNORMAL, THREE, "a third of a subnormal unit: 0");
    binary(DIV, SMALLEST_SUBNORMAL, ONE_AND_A_HALF, "two thirds of a subnormal unit: 1");
    binary(DIV, PSEUDO_DENORMAL, TWO, "pseudo-denormal dividend");
    binary(DIV, THREE, SMALLEST_SUBNORMAL, "subnormal divisor: overflow");
    binary(DIV, ONE, LARGEST, "quotient in the subnormals");
    {
        uint64_t state = 12;
        division_near_halfway(state, +1);
        division_near_halfway(state, -1);
    }
}

void unary_operations() {
    for (const named& a : SPECIALS) {
        unary(true, a.value, cat("sqrt ", a.name));
        unary(false, a.value, cat("round ", a.name));
    }
    unary(true, {BIAS + 2, TOP}, "exact: 2");
    unary(true, TWO, "sqrt 2");
    unary(true, THREE, "sqrt 3");
    unary(true, {BIAS, ~uint64_t{0}}, "just below 2");
    unary(true, {BIAS + 1, ~uint64_t{0}}, "just below 4");
    unary(true, LARGEST, "the largest");
    unary(true, LARGEST_SUBNORMAL, "the largest subnormal");
    unary(true, {0x0000, 2}, "a subnormal with an odd exponent");
    unary(true, negated(SMALLEST_SUBNORMAL), "a negative subnormal: invalid");
    unary(true, negated(THREE), "a negative: invalid");
    {
        uint64_t state = 13;
        square_roots_near_halfway(state);
    }

    // Rounding to an integer, ties to even, keeping the sign.
    const struct {
        ext80_bits value;
        const char* note;
    } rounding[] = {
        {HALF, "0.5: tie to 0"},
        {negated(HALF), "-0.5: tie to -0"},
        {ONE_AND_A_HALF, "1.5: tie to 2"},
        {{BIAS + 1, 0xA000000000000000}, "2.5: tie to 2"},
        {negated(ONE_AND_A_HALF), "-1.5: tie to -2"},
        {{BIAS - 2, ~uint64_t{0}}, "just below 0.5"},
        {{BIAS - 1, TOP | 1}, "just above 0.5"},
        {BELOW_ONE, "just below 1"},
        {{BIAS + 62, TOP | 1}, "2^62 + 0.5: tie to the even 2^62"},
        {{BIAS + 62, TOP | 3}, "2^62 + 1.5: tie to 2^62 + 2"},
        {{BIAS + 62, ~uint64_t{0}}, "2^63 - 0.5: tie up carries into the exponent"},
        {{BIAS + 63, TOP | 1}, "2^63 + 1: already whole"},
        {{BIAS + 100, TOP | 12345}, "far beyond 2^64: already whole"},
        {SMALLEST_SUBNORMAL, "the smallest subnormal: +0"},
        {negated(LARGEST_SUBNORMAL), "a negative subnormal: -0"},
        {LARGEST, "the largest"},
    };
    for (const auto& c : rounding) unary(false, c.value, c.note);
}

constexpr uint64_t double_bits(uint64_t field, uint64_t fraction, bool negative = false) {
    return (uint64_t{negative} << 63) | (field << 52) | fraction;
}

void conversions() {
    // To double: 11 bits of the significand are dropped; a unit of the double is
    // 0x800 in the 80-bit significand, a half unit 0x400.
    const uint16_t DOUBLE_MAX_FIELD = BIAS + 1023;
    const struct {
        ext80_bits value;
        const char* note;
    } narrowing[] = {
        {ONE, "exact"},
        {{BIAS, TOP | 0x400}, "1 + 2^-53: tie to the even 1"},
        {{BIAS, TOP | 0xC00}, "1 + 3 * 2^-53: tie to the even above"},
        {{BIAS, TOP | 0x401}, "just above a tie"},
        {{BIAS, TOP | 0x3FF}, "just below a tie"},
        {BELOW_TWO, "rounding up carries into the exponent"},
        {{DOUBLE_MAX_FIELD, 0xFFFFFFFFFFFFF800}, "the largest double"},
        {{DOUBLE_MAX_FIELD, 0xFFFFFFFFFFFFFBFF}, "just below half a unit above the largest double"},
        {{DOUBLE_MAX_FIELD, 0xFFFFFFFFFFFFFC00}, "half a unit above the largest double: overflow"},
        {negated({DOUBLE_MAX_FIELD, 0xFFFFFFFFFFFFFC00}), "the same, negative: overflow to -inf"},
        {power_of_two(1024), "2^1024: overflow"},
        {LARGEST, "the largest: overflow"},
        {power_of_two(-1022), "the smallest normal double"},
        {{BIAS - 1023, 0xFFFFFFFFFFFFF800}, "half a unit below the smallest normal double: tie up to it"},
        {power_of_two(-1074), "the smallest subnormal double"},
        {power_of_two(-1075), "exactly half the smallest subnormal double: tie to 0"},
        {negated(power_of_two(-1075)), "the same, negative: -0"},
        {{BIAS - 1075, TOP | 1}, "just above half the smallest subnormal double"},
        {{BIAS - 1076, ~uint64_t{0}}, "just below half the smallest subnormal double"},
        {{BIAS - 1074, 0xC000000000000000}, "1.5 subnormal units: tie to 2"},
        {{BIAS - 1073, 0xA000000000000000}, "2.5 subnormal units: tie to 2"},
        {{BIAS - 1080, TOP}, "far below the subnormal doubles"},
        {SMALLEST_NORMAL, "the smallest normal: +0"},
        {negated(SMALLEST_SUBNORMAL), "a negative subnormal: -0"},
        {PSEUDO_DENORMAL, "pseudo-denormal"},
        {ZERO, "+0"}, {MINUS_ZERO, "-0"}, {PLUS_INFINITY, "+inf"}, {MINUS_INFINITY, "-inf"},
        {{0x7FFF, 0xC123456789ABCDEF}, "quiet NaN: the payload's top 51 bits stay"},
        {{0xFFFF, 0x8123456789ABCDEF}, "signaling NaN: invalid, quieted"},
        {{0x7FFF, 0x8000000000000001}, "signaling NaN whose payload lies below the double's"},
        {DEFAULT_NAN, "default NaN"},
        {UNNORMAL, "unnormal: invalid"}, {PSEUDO_INFINITY, "pseudo-infinity: invalid"}, {PSEUDO_NAN, "pseudo-NaN: invalid"},
    };
    for (const auto& c : narrowing) to_double(c.value, c.note);

    const struct {
        uint64_t bits;
        const char* note;
    } widening[] = {
        {double_bits(0, 0), "+0"},
        {double_bits(0, 0, true), "-0"},
        {double_bits(1023, 0), "1"},
        {double_bits(0x7FE, (uint64_t{1} << 52) - 1), "the largest double"},
        {double_bits(1, 0), "the smallest normal double"},
        {double_bits(0, 1), "the smallest subnormal double"},
        {double_bits(0, (uint64_t{1} << 52) - 1, true), "the largest subnormal double, negative"},
        {double_bits(0x7FF, 0), "+inf"},
        {double_bits(0x7FF, 0, true), "-inf"},
        {double_bits(0x7FF, uint64_t{1} << 51), "quiet NaN"},
        {double_bits(0x7FF, (uint64_t{1} << 51) | 0x12345, true), "quiet NaN with a payload, negative"},
        {double_bits(0x7FF, 1), "signaling NaN: invalid, quieted"},
        {double_bits(0x7FF, (uint64_t{1} << 51) - 1, true), "signaling NaN, full payload"},
    };
    for (const auto& c : widening) from_double(c.bits, c.note);

    // To a 32-bit integer: both roundings at the edges of the range.
    const uint16_t E31 = BIAS + 31, E30 = BIAS + 30;
    const struct {
        ext80_bits value;
        const char* note;
    } to_integer[] = {
        {{E30, 0xFFFFFFFE00000000}, "2147483647"},
        {{E30, 0xFFFFFFFF00000000}, "2147483647.5: nearest is 2^31"},
        {{E30, 0xFFFFFFFEFFFFFFFF}, "just below 2147483647.5"},
        {{E30, 0xFFFFFFFFFFFFFFFF}, "just below 2^31"},
        {{E31, TOP}, "2^31"},
        {negated({E31, TOP}), "-2^31"},
        {negated({E31, TOP | (uint64_t{1} << 31)}), "-2147483648.5: tie to the even -2^31"},
        {negated({E31, TOP | (uint64_t{3} << 30)}), "-2147483648.75"},
        {negated({E31, TOP | (uint64_t{1} << 32)}), "-2147483649"},
        {{E30, 0xFFFFFFFD00000000}, "2147483646.5: tie to the even 2147483646"},
        {HALF, "0.5"}, {negated(HALF), "-0.5"}, {ONE_AND_A_HALF, "1.5"},
        {{BIAS + 1, 0xA000000000000000}, "2.5"}, {negated({BIAS + 1, 0xA000000000000000}), "-2.5"},
        {BELOW_ONE, "just below 1"}, {negated(BELOW_ONE), "just above -1"},
        {SMALLEST_SUBNORMAL, "a subnormal"}, {ZERO, "+0"}, {MINUS_ZERO, "-0"},
        {power_of_two(63), "2^63"}, {LARGEST, "the largest"},
        {PLUS_INFINITY, "+inf"}, {MINUS_INFINITY, "-inf"}, {QUIET_NAN, "quiet NaN"}, {SIGNALING_NAN, "signaling NaN"},
        {UNNORMAL, "unnormal"}, {PSEUDO_DENORMAL, "pseudo-denormal"},
    };
    for (const auto& c : to_integer) to_int32(c.value, c.note);

    for (const int32_t i : {0, 1, -1, 7, -7, 123456789, 1 << 30, INT32_MAX, INT32_MIN, INT32_MIN + 1}) from_int32(i);
}

void comparisons() {
    const named values[] = {
        {ZERO, "+0"}, {MINUS_ZERO, "-0"}, {ONE, "1"}, {one_plus_units(1), "1 + 2^-63"}, {MINUS_ONE, "-1"},
        {SMALLEST_SUBNORMAL, "smallest subnormal"}, {negated(SMALLEST_SUBNORMAL), "-smallest subnormal"},
        {SMALLEST_NORMAL, "smallest normal"}, {PSEUDO_DENORMAL, "pseudo-denormal (= smallest normal)"},
        {LARGEST, "largest"}, {PLUS_INFINITY, "+inf"}, {MINUS_INFINITY, "-inf"},
        {QUIET_NAN, "qnan"}, {SIGNALING_NAN, "snan"}, {UNNORMAL, "unnormal"},
    };
    for (const named& a : values)
        for (const named& b : values) compare(a.value, b.value, cat(a.name, ", ", b.name));
}

}  // namespace

int main() {
#ifdef _WIN32
    _setmode(_fileno(stdout), _O_BINARY);  // the table's lines end in LF here too, as committed
#endif
    binary_operations();
    unary_operations();
    conversions();
    comparisons();
    std::printf("// Generated by tools/make_ext80_vectors.cpp from the x87 unit; do not edit.\n");
    std::printf("// Each vector: operands, result bits, flags; the comment names the case.\n");
    for (const table* t : {&binary_table, &unary_table, &to_double_table, &from_double_table, &to_int32_table,
                           &from_int32_table, &comparison_table})
        t->print();
    return 0;
}
