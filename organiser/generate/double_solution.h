#pragma once
// A solution of the task that makes every step in 64-bit doubles instead of the 80-bit
// working format: the same square root, the same descent with the same tolerance, the
// same product rule, the same low 16 bits of n, the same answer line. Every double
// operation rounds once, so its answers part from the reference answers where an
// 80-bit step is exact and a double one is not: a quotient or product of more than
// 53 bits (a "divisor" found where there is none, a sum that loses its last digits),
// or a remainder measure between the double and the 80-bit tolerance.
//
// Self-contained (the standard library only), so that this header and
// double_solution.cpp build as they are with any C++17 compiler: the generator of
// test sets includes this header to find tests that tell the two arithmetics apart,
// and the same two files are the submission that such tests must fail.
//
// The arithmetic is IEEE binary64 with rounding to nearest (SSE2 on x86-64, ARM64,
// s390x). Each product is stored before it is added or subtracted, so that no
// compiler fuses the two into one operation with a single rounding.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace double_solution {

inline constexpr double TOLERANCE = 0.00005;

// A step that the 80-bit solver reports as a run-time error: a conversion to a 32-bit
// integer out of range (a NaN included), a division by a zero candidate.
struct no_answer {};
// The searches have passed the caller's bound on candidates.
struct over_budget {};

inline int32_t truncate_int32(double v) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) throw no_answer{};
    return static_cast<int32_t>(v);
}

inline int32_t round_int32(double v) { return truncate_int32(std::nearbyint(v)); }

// `candidates_left` bounds the candidates that the searches may still pass.
inline double derive(double x, uint64_t& candidates_left) {
    int32_t i = truncate_int32(std::sqrt(x));
    for (;; --i) {
        if (candidates_left == 0) throw over_budget{};
        --candidates_left;
        if (i == 0) throw no_answer{};
        const int32_t t = truncate_int32(x / i);
        const volatile double product = double(t) * i;
        if (std::fabs(x - product) <= TOLERANCE || i < 2) break;
    }
    if (i < 2) return 1.0;
    const double a = i;
    const double q = round_int32(x / i);
    const volatile double p1 = derive(q, candidates_left) * a;
    const volatile double p2 = derive(a, candidates_left) * q;
    return p1 + p2;
}

// The answer line: the value rounded to a whole number, halves away from zero,
// right-aligned in three columns; from 10^18 on, 18 significant digits and zeros
// up to the units; from 10^36 on, the exponent form with 18 digits. LF ends it.
inline std::string answer_line(double y) {
    char text[64];
    const double whole = std::round(y);
    if (std::fabs(whole) < 1e18) {
        std::snprintf(text, sizeof text, "%3.0f\n", whole);
        return text;
    }
    std::snprintf(text, sizeof text, "%.17e", y);  // [-]d.ddddddddddddddddde[+-]dd
    const std::string e = text;
    const bool negative = e[0] == '-';
    const size_t lead = negative ? 1 : 0;
    const std::string digits = e.substr(lead, 1) + e.substr(lead + 2, 17);
    const int exponent = std::atoi(e.c_str() + e.find('e') + 1);
    if (exponent < 36) return (negative ? "-" : "") + digits + std::string(size_t(exponent - 17), '0') + "\n";
    std::snprintf(text, sizeof text, "%c%c.%sE+%04d\n", negative ? '-' : ' ', digits[0], digits.c_str() + 1, exponent);
    return text;
}

// The answer to a test's text (x, a blank, n): the answer line, or a line without an
// integer where a step has no answer. Throws over_budget past `candidate_budget`.
inline std::string answer_to(const std::string& test, uint64_t candidate_budget = UINT64_MAX) {
    char* end = nullptr;
    const double x = std::strtod(test.c_str(), &end);
    const long long k = std::strtoll(end, nullptr, 10);
    const auto n = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(k)));  // the low 16 bits
    try {
        double y = x;
        for (int step = 0; step < n; ++step) y = derive(y, candidate_budget);
        return answer_line(y);
    } catch (const no_answer&) {
        return "no answer: a step out of range\n";
    }
}

}  // namespace double_solution
