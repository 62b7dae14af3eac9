/*
 * Reads the command line's limits on tests into a test_bounds, one flag per call, and checks them
 * against each other. A caller steps through its arguments with take_bound_flag, which moves the
 * index only when it has taken a flag, and handles the arguments that are not its own.
 * contradiction_in belongs after the last flag, because the two ends of a range may come in either
 * order.
 */
#include "test_bounds.h"

#include <limits>

namespace organiser {

const char* const BOUND_FLAGS_USAGE =
    "  --x-min V, --x-max V   x at least V, at most V (exact decimals such as -2.5)\n"
    "  --n-min N, --n-max N   n, as written, at least N, at most N\n"
    "  --integer              x is a whole number, written without a point\n"
    "  --max-candidates C     the test's divisor searches pass at most C candidates in all\n"
    "  --crlf                 the line ends in CR LF (otherwise in LF)\n";

namespace {

// Gathers the magnitude unsigned, because that of the lowest int64_t, 2^63, does not fit the
// signed type. A sign without digits is refused, and `value` is set only on success.
bool parse_int64(const std::string& text, int64_t& value) {
    size_t p = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (!text.empty() && (text[0] == '-' || text[0] == '+')) p = 1;
    if (p == text.size()) return false;
    uint64_t m = 0;
    const uint64_t limit = negative ? uint64_t{1} << 63 : uint64_t(std::numeric_limits<int64_t>::max());
    for (; p < text.size(); ++p) {
        if (text[p] < '0' || text[p] > '9') return false;
        const uint64_t d = uint64_t(text[p] - '0');
        // Asks before multiplying whether m * 10 + d would pass the limit. With the limit
        // 9223372036854775807 and m = 922337203685477580, the digit 7 still fits and 8 is refused.
        if (m > (limit - d) / 10) return false;
        m = m * 10 + d;
    }
    // The unsigned subtraction wraps, so 2^63 arrives as the lowest int64_t; negating it as a
    // signed number would overflow.
    value = negative ? int64_t(0 - m) : int64_t(m);
    return true;
}

// Takes no sign at all: "+5" is refused here, though parse_int64 reads it.
bool parse_uint64(const std::string& text, uint64_t& value) {
    if (text.empty()) return false;
    uint64_t m = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
        const uint64_t d = uint64_t(c - '0');
        if (m > (std::numeric_limits<uint64_t>::max() - d) / 10) return false;
        m = m * 10 + d;
    }
    value = m;
    return true;
}

}  // namespace

// On `no` and `bad` both `i` and `bounds` are as before, and `error` is set only on `bad`. On
// `yes`, `i` stands after the flag and its value. A flag given twice keeps the later value.
flag_taken take_bound_flag(const std::vector<std::string>& args, size_t& i, test_bounds& bounds, std::string& error) {
    const std::string& arg = args[i];
    const size_t equals = arg.find('=');
    // Without a '=', `equals` is npos and the name is the whole argument.
    const std::string name = arg.substr(0, equals);
    if (name == "--integer" || name == "--crlf") {
        if (equals != std::string::npos) {
            error = name + " takes no value";
            return flag_taken::bad;
        }
        (name == "--integer" ? bounds.integer : bounds.crlf) = true;
        ++i;
        return flag_taken::yes;
    }
    const bool x_bound = name == "--x-min" || name == "--x-max";
    const bool n_bound = name == "--n-min" || name == "--n-max";
    if (!x_bound && !n_bound && name != "--max-candidates") return flag_taken::no;

    std::string value;
    size_t next = i + 1;
    if (equals != std::string::npos) {
        value = arg.substr(equals + 1);
    } else if (next < args.size()) {
        // The next argument is the value whatever it looks like, which lets "--x-min -2.5" work;
        // in "--n-min --crlf" the second flag is taken as the value and fails as a number.
        // "--n-min=" gives an empty value, which fails too.
        value = args[next++];
    } else {
        error = name + " needs a value";
        return flag_taken::bad;
    }
    bool ok;
    if (x_bound) {
        decimal d;
        ok = parse_decimal(value, d);
        if (ok) (name == "--x-min" ? bounds.x_min : bounds.x_max) = d;
        if (!ok) error = name + " takes a decimal number such as 100 or -2.5, not '" + value + "'";
    } else if (n_bound) {
        int64_t n;
        ok = parse_int64(value, n);
        if (ok) (name == "--n-min" ? bounds.n_min : bounds.n_max) = n;
        if (!ok) error = name + " takes a whole number such as 0 or -5 (64 bits at most), not '" + value + "'";
    } else {
        uint64_t c;
        ok = parse_uint64(value, c);
        if (ok) bounds.max_candidates = c;
        if (!ok) error = name + " takes a count such as 1000000 (64 bits at most), not '" + value + "'";
    }
    if (!ok) return flag_taken::bad;
    i = next;
    return flag_taken::yes;
}

// A bound that was not given contradicts nothing, and equal bounds are allowed: they leave a
// single value.
std::string contradiction_in(const test_bounds& bounds) {
    if (bounds.x_min && bounds.x_max && compare_decimals(*bounds.x_min, *bounds.x_max) > 0)
        return "--x-min " + decimal_text(*bounds.x_min) + " is above --x-max " + decimal_text(*bounds.x_max);
    if (bounds.n_min && bounds.n_max && *bounds.n_min > *bounds.n_max)
        return "--n-min " + std::to_string(*bounds.n_min) + " is above --n-max " + std::to_string(*bounds.n_max);
    return "";
}

}  // namespace organiser
