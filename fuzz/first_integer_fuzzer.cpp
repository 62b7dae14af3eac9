// The checker's reading of the first integer of two files, against a simple model of
// the same rule that holds each file whole in memory.
//
// Input: one byte that splits the rest into the contestant's file and the answer file.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "first_integer.h"

namespace {

struct model_integer {
    bool present = false;
    bool negative = false;
    std::string digits;  // significant digits; empty for zero
};

model_integer model(const std::string& s) {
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

std::string model_shown(const model_integer& m) {
    if (!m.present) return "none";
    if (m.digits.empty()) return "0";
    std::string text = m.negative ? "-" : "";
    if (m.digits.size() <= checker::SHOWN_DIGITS_MAX) return text + m.digits;
    return text + m.digits.substr(0, checker::SHOWN_DIGITS_MAX) + "...[" + std::to_string(m.digits.size()) + " digits]";
}

// The mismatch line from the whole digit strings.
std::string model_mismatch(const model_integer& a, const model_integer& b) {
    std::string line = model_shown(a) + " " + model_shown(b);
    size_t p = 0;  // the first differing digit, from 0
    while (p < a.digits.size() && p < b.digits.size() && a.digits[p] == b.digits[p]) ++p;
    if (p == a.digits.size() && p == b.digits.size()) return line;
    if (p + 1 <= checker::SHOWN_DIGITS_MAX) return line;
    const size_t c = checker::CONTEXT_DIGITS;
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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = rest.size() * data[0] / 255;
    const std::string a = rest.substr(0, split), b = rest.substr(split);

    std::istringstream sa(a), sb(b);
    const checker::comparison r = checker::compare_first_integers(sa, sb);
    const model_integer ma = model(a), mb = model(b);
    const bool equal = ma.present && mb.present && ma.digits == mb.digits && ma.negative == mb.negative;
    if (r.equal != equal) std::abort();
    if (checker::shown_value(r.contestant) != model_shown(ma) || checker::shown_value(r.answer) != model_shown(mb))
        std::abort();
    if (!r.equal && checker::mismatch_line(r) != model_mismatch(ma, mb)) std::abort();
    if (r.contestant.read_failed || r.answer.read_failed) std::abort();
    return 0;
}
