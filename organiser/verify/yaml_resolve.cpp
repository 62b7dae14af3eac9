// How a plain scalar reads in each schema, written out from the two schemas'
// patterns as matchers (no regular expressions: a scalar may be megabytes long, and
// each matcher takes one pass). YAML 1.1 follows the resolver of PyYAML, which
// problemtools and CMS load their files with, including its corners: an exponent
// needs a point and a signed power ("1.0e+5"; "1e5" stays a string), a leading 0
// makes an octal integer, ':' a base-60 one.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "verify/yaml_fields.h"

namespace organiser {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool one_of(std::string_view text, std::initializer_list<std::string_view> words) {
    for (const std::string_view w : words)
        if (text == w) return true;
    return false;
}

// `text` minus its '_'.
std::string without_underscores(std::string_view text) {
    std::string s;
    for (const char c : text)
        if (c != '_') s += c;
    return s;
}

// Digits in a base (2, 8, 16) as a decimal text; empty beyond 2^64 - 1.
std::string in_decimal(std::string_view digits, unsigned base) {
    uint64_t v = 0;
    // The caller has checked the digits. OR with 0x20 folds "F" to "f", which gives 15, so "1F" in
    // base 16 is 1 * 16 + 15 = 31. The test before each step asks whether v * base + d still fits,
    // without computing it.
    for (const char c : digits) {
        const unsigned d = is_digit(c) ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
        if (v > (UINT64_MAX - d) / base) return "";
        v = v * base + d;
    }
    return std::to_string(v);
}

// An empty magnitude means overflow and must stay empty rather than become "-"; zero loses its
// sign, so "-0" reads "0".
std::string signed_text(bool negative, const std::string& magnitude) {
    return negative && !magnitude.empty() && magnitude != "0" ? "-" + magnitude : magnitude;
}

// All of `s` from `k` is made of characters that `ok` takes, and there is at least
// `least` of them.
template <class F>
bool all_from(std::string_view s, size_t k, F ok, size_t least = 1) {
    // This also covers a `k` past the end. With `least` 0 an empty rest is accepted, which lets a
    // lone "0" pass as octal from index 1.
    if (s.size() < k + least) return false;
    for (; k < s.size(); ++k)
        if (!ok(s[k])) return false;
    return true;
}

bool digit_or_underscore(char c) { return is_digit(c) || c == '_'; }

// ":[0-5]?[0-9]" repeated at least once, from `k` to the end or to a '.' (where `dot`
// is set to its place).
bool base_60_parts(std::string_view s, size_t k, size_t* dot) {
    size_t parts = 0;
    while (k < s.size() && s[k] == ':') {
        size_t n = 0;
        // Stops at three digits, enough to tell that a part is too long. Of two digits the first
        // may be at most 5, so "1:30" matches and "1:75" does not.
        for (++k; k < s.size() && is_digit(s[k]) && n < 3; ++k) ++n;
        if (n == 0 || n > 2 || (n == 2 && s[k - 2] > '5')) return false;
        ++parts;
    }
    if (parts == 0) return false;
    if (dot) {
        // With `dot` given, the parts must run up to a '.', so "1:30" fails here and is left to
        // the integer patterns; without it they must reach the end.
        if (k >= s.size() || s[k] != '.') return false;
        *dot = k;
        return true;
    }
    return k == s.size();
}

// The whole part before ':' or '.', "[0-9][0-9_]*" from k; its end.
size_t digits_end(std::string_view s, size_t k) {
    while (k < s.size() && digit_or_underscore(s[k])) ++k;
    return k;
}

// A base-60 number's parts (after '_' is dropped, each part digits, the last with a
// fraction for a real) as one value; an integer beyond 2^64 - 1 is "".
std::string base_60_value(const std::string& text, bool real) {
    // Kept twice over: as a long double for reals, and as an exact 64-bit value with an overflow
    // mark for integers. "1:30" runs 1, then 1 * 60 + 30 = 90. Once `overflow` is set the wrapped
    // integer no longer matters, because it is not returned.
    long double total = 0;
    uint64_t whole = 0;
    bool overflow = false;
    size_t k = 0;
    for (;;) {
        long double part = 0;
        uint64_t part_whole = 0;
        for (; k < text.size() && is_digit(text[k]); ++k) {
            const unsigned d = unsigned(text[k] - '0');
            part = part * 10 + d;
            if (part_whole > (UINT64_MAX - d) / 10) overflow = true;
            part_whole = part_whole * 10 + d;
        }
        if (k < text.size() && text[k] == '.') {
            long double scale = 1;
            // Each digit weighs a tenth of the one before: ".25" adds 0.1 * 2 + 0.01 * 5.
            for (++k; k < text.size() && is_digit(text[k]); ++k) part += (scale /= 10) * (text[k] - '0');
        }
        total = total * 60 + part;
        if (whole > (UINT64_MAX - part_whole) / 60) overflow = true;
        whole = whole * 60 + part_whole;
        if (k >= text.size() || text[k] != ':') break;
        ++k;
    }
    if (!real) return overflow ? "" : std::to_string(whole);
    char out[64];
    std::snprintf(out, sizeof out, "%.17Lg", total);
    std::string s = out;
    // "%Lg" drops a zero fraction, so 5400 gets ".0" to still read as a real. The 'e' and 'n' in
    // the search leave exponents, "inf" and "nan" as they are.
    if (s.find_first_of(".en") == std::string::npos) s += ".0";
    return s;
}

// Tries the patterns in turn and falls back to a string. The returns use the comma operator:
// `value` is set first, then the kind is returned.
yaml_kind resolve_1_1(std::string_view t, std::string& value) {
    if (one_of(t, {"yes", "Yes", "YES", "true", "True", "TRUE", "on", "On", "ON"})) return value = "true", yaml_kind::boolean;
    if (one_of(t, {"no", "No", "NO", "false", "False", "FALSE", "off", "Off", "OFF"}))
        return value = "false", yaml_kind::boolean;
    if (one_of(t, {"", "~", "null", "Null", "NULL"})) return value.clear(), yaml_kind::null;
    const bool signed_ = !t.empty() && (t[0] == '-' || t[0] == '+');
    const bool negative = signed_ && t[0] == '-';
    const size_t k = signed_ ? 1 : 0;
    // Reals first, as PyYAML's resolver tries them.
    if (t.substr(k) == ".inf" || t.substr(k) == ".Inf" || t.substr(k) == ".INF")
        return value = negative ? "-.inf" : ".inf", yaml_kind::real;
    // Compared with the whole text, not the part after the sign, so "-.nan" is no real and ends as
    // a string.
    if (one_of(t, {".nan", ".NaN", ".NAN"})) return value = ".nan", yaml_kind::real;
    if (k < t.size() && is_digit(t[k])) {
        const size_t whole_end = digits_end(t, k);
        size_t dot = 0;
        bool real = false;
        if (whole_end < t.size() && t[whole_end] == '.') {
            // [0-9][0-9_]*\.[0-9_]*([eE][-+][0-9]+)?
            size_t e = digits_end(t, whole_end + 1);
            // After the point come digits to the end, or an exponent with its sign. "1.0e+5"
            // matches; "1.0e5" does not, fits no integer pattern either, and ends as a string.
            real = e == t.size() || ((t[e] == 'e' || t[e] == 'E') && e + 1 < t.size() &&
                                     (t[e + 1] == '-' || t[e + 1] == '+') && all_from(t, e + 2, is_digit));
        } else if (whole_end < t.size() && t[whole_end] == ':' && base_60_parts(t, whole_end, &dot) &&
                   all_from(t, dot + 1, digit_or_underscore, 0)) {
            // A base-60 real such as "-1:30.5" becomes "-90.5": the value is computed without the
            // sign, which is put back afterwards.
            value = signed_text(negative, base_60_value(without_underscores(t.substr(k)), true));
            return yaml_kind::real;
        }
        if (real) {
            // A minus is kept and a plus is dropped: "-2.5" stays as it is, "+1_000.5" becomes
            // "1000.5".
            value = without_underscores(t.substr(negative ? 0 : k));
            return yaml_kind::real;
        }
    } else if (k == 0 && t.size() > 1 && t[0] == '.') {
        // \.[0-9_]+([eE][-+][0-9]+)?
        const size_t e = digits_end(t, 1);
        if (e > 1 && (e == t.size() || ((t[e] == 'e' || t[e] == 'E') && e + 1 < t.size() &&
                                        (t[e + 1] == '-' || t[e + 1] == '+') && all_from(t, e + 2, is_digit)))) {
            value = without_underscores(t);
            return yaml_kind::real;
        }
    }
    // Integers: 0b..., 0x..., 0 followed by octal digits, 0, [1-9][0-9_]*, base 60.
    const std::string_view body = t.substr(k);
    const auto bits = [](char c) { return c == '0' || c == '1' || c == '_'; };
    const auto octal = [](char c) { return (c >= '0' && c <= '7') || c == '_'; };
    const auto hex = [](char c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f') || c == '_'; };
    unsigned base = 0;
    size_t from = 0;
    // The order matters little for "0b" and "0x", as neither letter is an octal digit. "010" is
    // read from index 1 as octal 10, which is 8; "08" fits none of the three, nor the decimal
    // pattern below, and stays a string.
    if (body.starts_with("0b") && all_from(body, 2, bits)) base = 2, from = 2;
    else if (body.starts_with("0x") && all_from(body, 2, hex)) base = 16, from = 2;
    else if (body.starts_with("0") && all_from(body, 1, octal, 0)) base = 8, from = 1;
    if (base != 0) {
        const std::string digits = without_underscores(body.substr(from));
        // A lone "0" leaves no digits after its prefix, hence the "0" given here.
        value = signed_text(negative, digits.empty() ? "0" : in_decimal(digits, base));
        return yaml_kind::integer;
    }
    if (!body.empty() && body[0] >= '1' && body[0] <= '9') {
        const size_t end = digits_end(body, 0);
        if (end == body.size()) {
            // Decimal integers stay text and are not held to 64 bits: "1_000" becomes "1000", and
            // longer ones keep all their digits.
            value = signed_text(negative, without_underscores(body));
            return yaml_kind::integer;
        }
        // `end` is inside the text here, since the case where it equals the size has returned.
        // "1:30" gives 90, but "0:30" stays a string because the first digit must be 1 to 9.
        if (body[end] == ':' && base_60_parts(body, end, nullptr)) {
            value = signed_text(negative, base_60_value(without_underscores(body), false));
            return yaml_kind::integer;
        }
    }
    value = std::string(t);
    return yaml_kind::string;
}

yaml_kind resolve_1_2(std::string_view t, std::string& value) {
    if (one_of(t, {"true", "True", "TRUE"})) return value = "true", yaml_kind::boolean;
    if (one_of(t, {"false", "False", "FALSE"})) return value = "false", yaml_kind::boolean;
    if (one_of(t, {"", "~", "null", "Null", "NULL"})) return value.clear(), yaml_kind::null;
    const auto octal = [](char c) { return c >= '0' && c <= '7'; };
    const auto hex = [](char c) { return is_digit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); };
    // These prefixes take no sign and no '_': "0o17" is 1 * 8 + 7 = 15, while "-0x1F" ends as a
    // string.
    if (t.starts_with("0o") && all_from(t, 2, octal)) return value = in_decimal(t.substr(2), 8), yaml_kind::integer;
    if (t.starts_with("0x") && all_from(t, 2, hex)) return value = in_decimal(t.substr(2), 16), yaml_kind::integer;
    const bool signed_ = !t.empty() && (t[0] == '-' || t[0] == '+');
    const bool negative = signed_ && t[0] == '-';
    const size_t k = signed_ ? 1 : 0;
    if (all_from(t, k, is_digit)) {
        // Leading zeros carry no meaning in this schema, so "010" becomes "10"; a text of zeros
        // alone has no other digit to start from and becomes "0".
        const size_t first = t.find_first_not_of('0', k);
        value = signed_text(negative, first == std::string_view::npos ? "0" : std::string(t.substr(first)));
        return yaml_kind::integer;
    }
    const std::string_view body = t.substr(k);
    if (body == ".inf" || body == ".Inf" || body == ".INF") return value = negative ? "-.inf" : ".inf", yaml_kind::real;
    if (one_of(t, {".nan", ".NaN", ".NAN"})) return value = ".nan", yaml_kind::real;
    // (\.[0-9]+|[0-9]+(\.[0-9]*)?)([eE][-+]?[0-9]+)?
    size_t j = 0;
    while (j < body.size() && is_digit(body[j])) ++j;
    const bool whole = j > 0;
    bool fraction = false;
    if (j < body.size() && body[j] == '.') {
        const size_t start = ++j;
        while (j < body.size() && is_digit(body[j])) ++j;
        fraction = j > start;
    }
    // One side of the point must have digits: "1." and ".5" are numbers, "." is not.
    bool number = whole || fraction;
    if (number && j < body.size() && (body[j] == 'e' || body[j] == 'E')) {
        ++j;
        if (j < body.size() && (body[j] == '-' || body[j] == '+')) ++j;
        // The exponent needs at least one digit, so "1e5" is a real and "1e" a string. all_from
        // has looked at the whole rest, which is why `j` may jump to the end.
        number = all_from(body, j, is_digit);
        j = body.size();
    }
    if (number && j == body.size()) {
        value = std::string(negative ? t : body);
        return yaml_kind::real;
    }
    value = std::string(t);
    return yaml_kind::string;
}

}  // namespace

// `value` is overwritten whatever the text is. An empty one can mean null, but also an integer too
// large to convert, so the kind must be looked at as well.
yaml_kind resolve_scalar(std::string_view text, yaml_schema schema, std::string& value) {
    return schema == yaml_schema::yaml_1_1 ? resolve_1_1(text, value) : resolve_1_2(text, value);
}

}  // namespace organiser
