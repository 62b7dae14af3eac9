#pragma once
// A slow, plain model of the checker's first-integer rule that holds a file whole in
// memory: the reference of the fuzz target and of the differential tests of the
// checker's block-wise reading.

#include <algorithm>
#include <cstddef>
#include <string>

#include "first_integer.h"

namespace checker::testing {

struct model_integer {
    bool present = false;
    bool negative = false;
    std::string digits;  // significant digits; empty for zero
};

inline model_integer model(const std::string& s) {
    size_t p = 0;
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t' || s[p] == '\n' || s[p] == '\v' || s[p] == '\f' || s[p] == '\r'))
        ++p;
    bool minus = false;
    if (p < s.size() && (s[p] == '+' || s[p] == '-')) minus = s[p++] == '-';
    const size_t start = p;
    while (p < s.size() && s[p] >= '0' && s[p] <= '9') ++p;
    model_integer m;
    m.present = p > start;
    m.digits = s.substr(start, p - start);
    m.digits.erase(0, m.digits.find_first_not_of('0') == std::string::npos ? m.digits.size()
                                                                             : m.digits.find_first_not_of('0'));
    m.negative = minus && !m.digits.empty();
    return m;
}

inline bool model_equal(const model_integer& a, const model_integer& b) {
    return a.present && b.present && a.digits == b.digits && a.negative == b.negative;
}

inline std::string model_shown(const model_integer& m) {
    if (!m.present) return "none";
    if (m.digits.empty()) return "0";
    std::string text = m.negative ? "-" : "";
    if (m.digits.size() <= SHOWN_DIGITS_MAX) return text + m.digits;
    return text + m.digits.substr(0, SHOWN_DIGITS_MAX) + "...[" + std::to_string(m.digits.size()) + " digits]";
}

// The mismatch line from the whole digit strings.
inline std::string model_mismatch(const model_integer& a, const model_integer& b) {
    std::string line = model_shown(a) + " " + model_shown(b);
    size_t p = 0;  // the first differing digit, from 0
    while (p < a.digits.size() && p < b.digits.size() && a.digits[p] == b.digits[p]) ++p;
    if (p == a.digits.size() && p == b.digits.size()) return line;
    if (p + 1 <= SHOWN_DIGITS_MAX) return line;
    const size_t c = CONTEXT_DIGITS;
    const auto around = [p, c](const std::string& digits) {
        std::string text = p > c ? "..." : "";
        text += digits.substr(p - std::min(p, c), std::min(p, c));
        text += '[';
        if (p < digits.size()) text += digits[p];
        text += ']';
        if (p < digits.size()) text += digits.substr(p + 1, c - 1);
        if (digits.size() > p + c) text += "...";
        return text;
    };
    return line + " at digit " + std::to_string(p + 1) + ": " + around(a.digits) + " vs " + around(b.digits);
}

}  // namespace checker::testing
