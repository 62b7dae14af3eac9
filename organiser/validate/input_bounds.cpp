/*
 * Turns command-line flags into a test_bounds, one flag per call, and a test_bounds back into flag
 * text. The caller loops over its arguments with an index that moves only when a flag is accepted,
 * and asks for a contradiction once all flags are in, since either bound of a pair may come first.
 * Values are parsed into locals and stored only when well formed, so a refused flag leaves the
 * bounds as they were.
 */
#include "validate/input_bounds.h"

#include <limits>

#include "command_line/command_line.h"

namespace organiser {

const char* const BOUND_FLAGS_USAGE =
    "  --x-min V, --x-max V   x at least V, at most V (exact decimals such as -2.5)\n"
    "  --n-min N, --n-max N   n, as written, at least N, at most N\n"
    "  --integer              x is a whole number, written without a point\n"
    "  --max-candidates C     the test's divisor searches pass at most C candidates in all\n";

const char* const CRLF_FLAG_USAGE = "  --crlf                 the line ends in CR LF (otherwise in LF)\n";

namespace {

// The sign is handled here and the digits go to parse_count with a limit that depends on it: 2^63
// behind a minus sign, 2^63 - 1 otherwise.
bool parse_int64(const std::string& text, int64_t& value) {
    const bool negative = !text.empty() && text[0] == '-';
    const size_t sign = !text.empty() && (text[0] == '-' || text[0] == '+') ? 1 : 0;
    uint64_t m;
    const uint64_t limit = negative ? uint64_t{1} << 63 : uint64_t(std::numeric_limits<int64_t>::max());
    if (!parse_count(text.substr(sign), limit, m)) return false;
    // Negating in unsigned arithmetic avoids signed overflow: m = 5 gives 2^64 - 5, which converts
    // to -5.
    value = negative ? int64_t(0 - m) : int64_t(m);  // -2^63 wraps to itself
    return true;
}

}  // namespace

flag_taken take_bound_flag(const std::vector<std::string>& args, size_t& i, test_bounds& bounds, std::string& error) {
    const std::string& arg = args[i];
    const size_t equals = arg.find('=');
    // Without an equals sign, equals is npos and the name is the whole argument.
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
        // "--x-min=" gives an empty value for the parser to judge; the next argument is not taken
        // in its place.
        value = arg.substr(equals + 1);
    } else if (next < args.size()) {
        // The next argument is taken even if it begins with a minus sign, so that "--x-min -2.5"
        // works. Only next moves here; i follows once the value has parsed.
        value = args[next++];
    } else {
        error = name + " needs a value";
        return flag_taken::bad;
    }
    bool ok;
    if (x_bound) {
        decimal d;
        ok = parse_decimal(value, d);
        // A repeated flag replaces the earlier value.
        if (ok) (name == "--x-min" ? bounds.x_min : bounds.x_max) = d;
        if (!ok) error = name + " takes a decimal number such as 100 or -2.5, not '" + value + "'";
    } else if (n_bound) {
        int64_t n;
        ok = parse_int64(value, n);
        if (ok) (name == "--n-min" ? bounds.n_min : bounds.n_max) = n;
        if (!ok) error = name + " takes a whole number such as 0 or -5 (64 bits at most), not '" + value + "'";
    } else {
        uint64_t c;
        ok = parse_count(value, std::numeric_limits<uint64_t>::max(), c);
        if (ok) bounds.max_candidates = c;
        if (!ok) error = name + " takes a count such as 1000000 (64 bits at most), not '" + value + "'";
    }
    if (!ok) return flag_taken::bad;
    i = next;
    return flag_taken::yes;
}

std::string contradiction_in(const test_bounds& bounds) {
    // Equal bounds are no contradiction: --x-min 2 with --x-max 2 still admits x = 2.
    if (bounds.x_min && bounds.x_max && compare_decimals(*bounds.x_min, *bounds.x_max) > 0)
        return "--x-min " + decimal_text(*bounds.x_min) + " is above --x-max " + decimal_text(*bounds.x_max);
    if (bounds.n_min && bounds.n_max && *bounds.n_min > *bounds.n_max)
        return "--n-min " + std::to_string(*bounds.n_min) + " is above --n-max " + std::to_string(*bounds.n_max);
    return "";
}

std::string bound_flags_text(const test_bounds& bounds) {
    std::string text;
    const auto flag = [&](const std::string& f) { text += (text.empty() ? "" : " ") + f; };
    if (bounds.x_min) flag("--x-min " + decimal_text(*bounds.x_min));
    if (bounds.x_max) flag("--x-max " + decimal_text(*bounds.x_max));
    if (bounds.n_min) flag("--n-min " + std::to_string(*bounds.n_min));
    if (bounds.n_max) flag("--n-max " + std::to_string(*bounds.n_max));
    if (bounds.integer) flag("--integer");
    if (bounds.max_candidates) flag("--max-candidates " + std::to_string(*bounds.max_candidates));
    return text;
}

}  // namespace organiser
