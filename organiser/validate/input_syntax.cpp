/*
 * Checks a test with a state machine that takes one byte per call. read_test_byte advances the
 * column and hands the byte to the handler for the current phase: start_token for the first byte
 * of x or n, read_x_byte or read_n_byte for the rest. A separator first triggers the checks of the
 * whole token, then the check of the separator itself; read_test_end runs the same token checks
 * when the input stops instead. All state sits in test_reading, which is of use only up to its
 * first fault: the refused byte is counted in the column but not stored.
 */
#include "validate/input_syntax.h"

#include <cstdio>

namespace organiser {

std::string fault_text(const test_fault& fault) {
    if (fault.line == 0) return fault.rule;
    return "line " + std::to_string(fault.line) + ", column " + std::to_string(fault.column) + ": " + fault.rule;
}

namespace {

using phase = test_phase;

bool is_digit(uint8_t b) { return b >= '0' && b <= '9'; }
// The bytes that end a token for the solver's reader: the separators 00h..20h, 1Ah.
bool ends_token(uint8_t b) { return b <= 0x20; }

std::string describe(uint8_t b, const test_reading& r) {
    switch (b) {
        case ' ': return "a blank";
        case '\t': return "a tab";
        case '\r': return "a CR";
        case '\n': return "a line end (LF)";
        case 0: return "a NUL byte";
        default: break;
    }
    // Printable ASCII is quoted as it is; what remains is given in hex, so that the reason stays
    // readable on one line: 07h becomes "the byte 07h".
    if (b > 0x20 && b < 0x7F) return std::string("'") + char(b) + "'";
    char hex[48];
    std::snprintf(hex, sizeof hex, "the byte %02Xh", unsigned(b));
    std::string text = hex;
    if (b == 0xEF && r.line == 1 && r.column == 1) text += ", which begins a byte order mark";
    return text;
}

test_fault at(const test_reading& r, int64_t column, std::string rule) { return {r.line, column, std::move(rule)}; }
test_fault here(const test_reading& r, std::string rule) { return at(r, r.column, std::move(rule)); }

// Where x and n begin: x at column 1, n behind x and its blank.
int64_t x_column() { return 1; }
// For x = "-2.5", four bytes, the blank is at column 5 and n begins at column 6.
int64_t n_column(const test_reading& r) { return int64_t(r.x.size()) + 2; }

// Relies on the order of test_phase: the phases from x_minus to x_fraction must stay adjacent.
// x_start is outside the range, since no byte of x is held yet.
bool in_x(phase p) { return p >= phase::x_minus && p <= phase::x_fraction; }
bool in_n(phase p) { return p >= phase::n_minus && p <= phase::n_digits; }

// The checks of a whole x, as soon as a byte (or the end) closes it.
std::optional<test_fault> close_x(const test_reading& r, const test_bounds& bounds) {
    // r.column is at the closing byte, or one past the input at its end, so the byte before it is
    // x's last either way: "2.50 " closes at column 5 and its last zero is at column 4.
    const int64_t last = r.column - 1;  // the column of x's last byte
    switch (r.phase) {
        case phase::x_minus: return here(r, "x's minus sign is not followed by a digit");
        // Still in this phase means that x is "-0" alone, as a point would have moved it on: -0.5
        // passes here, and -0.0 falls to the trailing zero check below.
        case phase::x_minus_zero: return at(r, x_column(), "x is minus zero; zero is written 0");
        case phase::x_point: return at(r, last, "x ends in a point; a whole x is written without one");
        case phase::x_fraction:
            // Whether a zero is trailing shows only once x is closed: 2.505 is fine, 2.50 is not.
            if (r.x.back() == '0') return at(r, last, "a trailing zero in x's fraction");
            break;
        default: break;
    }
    decimal x;
    parse_decimal(r.x, x);  // the form is checked: it parses
    // The message quotes x as written but the bound in its shortest form, so --x-min 2.50 is
    // reported as 2.5.
    if (bounds.x_min && compare_decimals(x, *bounds.x_min) < 0)
        return at(r, x_column(), "x = " + r.x + " is below --x-min " + decimal_text(*bounds.x_min));
    if (bounds.x_max && compare_decimals(x, *bounds.x_max) > 0)
        return at(r, x_column(), "x = " + r.x + " is above --x-max " + decimal_text(*bounds.x_max));
    return std::nullopt;
}

std::optional<test_fault> close_n(const test_reading& r, const test_bounds& bounds) {
    switch (r.phase) {
        case phase::n_minus: return here(r, "n's minus sign is not followed by a digit");
        case phase::n_minus_zero: return at(r, n_column(r), "n is minus zero; zero is written 0");
        default: break;
    }
    // The range is the solver's own conversion's: the syntax above leaves it plain
    // decimal digits after an optional minus.
    int32_t n = 0;
    if (!solver::convert_integer(reinterpret_cast<const uint8_t*>(r.n.data()), int(r.n.size()), n))
        return at(r, n_column(r), "n = " + r.n + " is outside the 32-bit range of n, -2147483648 to 2147483647");
    // The comparison is made in 64 bits, so a bound may lie outside the 32-bit range: --n-max
    // 5000000000 admits every n that got this far.
    if (bounds.n_min && n < *bounds.n_min)
        return at(r, n_column(r), "n = " + r.n + " is below --n-min " + std::to_string(*bounds.n_min));
    if (bounds.n_max && n > *bounds.n_max)
        return at(r, n_column(r), "n = " + r.n + " is above --n-max " + std::to_string(*bounds.n_max));
    return std::nullopt;
}

// A byte that cannot continue a token: what it is, said for x or for n.
test_fault stray_in_token(const test_reading& r, uint8_t b, const char* token) {
    // A std::string, so that the comparison with "x" below goes by content and not by address.
    const std::string t = token;
    if (b == 'e' || b == 'E') return here(r, "an exponent in " + t + "; it is written in plain decimal digits");
    if (b == ',') return here(r, "a comma in " + t + "; the decimal point is '.'");
    if (b == '+' || b == '-') return here(r, "a sign inside " + t);
    // The callers handle x's first point themselves, so a point that arrives here for x has
    // another before it. In n no point is accepted at all.
    if (b == '.') return here(r, t == "x" ? "a second point in x" : "a point in n; n is a whole number");
    return here(r, describe(b, r) + " in " + t);
}

// A byte that ends x, after x's own checks: only one blank may follow it.
std::optional<test_fault> after_x(test_reading& r, uint8_t b) {
    switch (b) {
        case ' ': r.phase = phase::n_start; return std::nullopt;
        case '\t': return here(r, "a tab after x; one blank separates x and n");
        case '\r':
        case '\n': return here(r, "n is missing: the line ends after x");
        // Only bytes up to 20h arrive here, so this covers the remaining control bytes, such as
        // NUL.
        default: return here(r, describe(b, r) + " after x; one blank separates x and n");
    }
}

// A byte that ends n, after n's own checks: only the line end may follow it.
std::optional<test_fault> after_n(test_reading& r, uint8_t b, const test_bounds& bounds) {
    // The two line ends exclude each other: without --crlf a CR LF test fails at its CR, and with
    // it an LF test fails at its LF.
    switch (b) {
        case '\n':
            if (bounds.crlf) return here(r, "the line ends in LF alone; with --crlf it ends in CR LF");
            r.phase = phase::after_line_end;
            return std::nullopt;
        case '\r':
            if (!bounds.crlf) return here(r, "a CR at the line end; the line ends in LF alone (in CR LF with --crlf)");
            // Only half of the line end is read; the line_end_cr phase accepts LF and nothing
            // else.
            r.phase = phase::line_end_cr;
            return std::nullopt;
        case ' ': return here(r, "a blank after n; the line ends right after n");
        case '\t': return here(r, "a tab after n; the line ends right after n");
        default: return here(r, describe(b, r) + " after n; the line ends right after n");
    }
}

std::optional<test_fault> read_x_byte(test_reading& r, uint8_t b, const test_bounds& bounds) {
    // x's own checks run before the separator is judged, so "2.50" and a tab is reported for the
    // zero at column 4, not for the tab at column 5.
    if (ends_token(b)) {
        if (auto fault = close_x(r, bounds)) return fault;
        return after_x(r, b);
    }
    // Only bytes that could extend x are subject to the length limit; a stray byte behind 64 good
    // ones, such as 'e', keeps its own message.
    const bool continues = is_digit(b) || (b == '.' && (r.phase == phase::x_zero || r.phase == phase::x_integer ||
                                                         r.phase == phase::x_minus_zero));
    if (continues && r.x.size() == X_TOKEN_MAX)
        return here(r, "x has more than 64 bytes; the solver's reader takes at most 64 for x and would split it");
    switch (r.phase) {
        case phase::x_minus:
            if (b == '0') r.phase = phase::x_minus_zero;
            else if (is_digit(b)) r.phase = phase::x_integer;
            else if (b == '.') return here(r, "a point right after x's minus sign; write -0.5, not -.5");
            else return here(r, "x's minus sign is not followed by a digit");
            break;
        case phase::x_zero:
        case phase::x_minus_zero:
            // The fault is the zero, not the digit behind it: column 1 for "05", column 2 for
            // "-05".
            if (is_digit(b)) return at(r, r.column - 1, "a leading zero in x");
            if (b != '.') return stray_in_token(r, b, "x");
            if (bounds.integer) return here(r, "x has a point; --integer allows whole numbers only");
            r.phase = phase::x_point;
            break;
        case phase::x_integer:
            if (b == '.') {
                // The written form counts, not the value: 3.0 is refused at its point although it
                // is whole.
                if (bounds.integer) return here(r, "x has a point; --integer allows whole numbers only");
                r.phase = phase::x_point;
            } else if (!is_digit(b)) {
                return stray_in_token(r, b, "x");
            }
            break;
        case phase::x_point:
        case phase::x_fraction:
            if (!is_digit(b)) return stray_in_token(r, b, "x");
            // x_point lasts only until the first fraction digit, which lets close_x tell "2." from
            // "2.5".
            r.phase = phase::x_fraction;
            break;
        default: break;
    }
    // Every refusal has returned by now, so x holds only bytes that fit the form. close_x relies
    // on this when it parses x without looking at the result.
    r.x += char(b);
    return std::nullopt;
}

std::optional<test_fault> read_n_byte(test_reading& r, uint8_t b, const test_bounds& bounds) {
    if (ends_token(b)) {
        if (auto fault = close_n(r, bounds)) return fault;
        return after_n(r, b, bounds);
    }
    // Checked before the byte is stored, so n never grows past the limit, however many digits the
    // input has.
    if (is_digit(b) && r.n.size() == N_TOKEN_MAX)
        return here(r, "n has more than 32 bytes; the solver's reader takes at most 32 for n and would split it");
    switch (r.phase) {
        case phase::n_minus:
            if (b == '0') r.phase = phase::n_minus_zero;
            else if (is_digit(b)) r.phase = phase::n_digits;
            else return here(r, "n's minus sign is not followed by a digit");
            break;
        case phase::n_zero:
        case phase::n_minus_zero:
            // No byte may extend a zero in n: a digit makes it a leading zero, and the rest are
            // stray. A lone 0 leaves through the separator branch above.
            if (is_digit(b)) return at(r, r.column - 1, "a leading zero in n");
            return stray_in_token(r, b, "n");
        case phase::n_digits:
            if (!is_digit(b)) return stray_in_token(r, b, "n");
            break;
        default: break;
    }
    r.n += char(b);
    return std::nullopt;
}

// The first byte of x or of n: where a sign or a digit leads, and what is said of a
// byte that cannot begin the token.
struct token_start {
    const char* name;
    phase minus, zero, digits;
    const char *blank, *tab, *line_end, *point;
    // Names the string of the reading that takes the byte, so that one function can start either
    // token.
    std::string test_reading::*text;
};

constexpr token_start X_START{"x", phase::x_minus, phase::x_zero, phase::x_integer,
                              "a blank before x", "a tab before x", "an empty line where the test should be",
                              "x begins with a point; write 0.5, not .5", &test_reading::x};
constexpr token_start N_START{"n", phase::n_minus, phase::n_zero, phase::n_digits,
                              "two blanks between x and n", "a tab between x and n; one blank separates them",
                              "n is missing: the line ends after the blank", "n begins with a point; n is a whole number",
                              &test_reading::n};

// The first byte picks one of three phases. '0' has a phase of its own, apart from 1 to 9, because
// a digit after it would make it a leading zero. A refusal changes neither the phase nor the
// token.
std::optional<test_fault> start_token(test_reading& r, uint8_t b, const token_start& t) {
    const std::string name = t.name;
    if (b == '-') r.phase = t.minus;
    else if (b == '0') r.phase = t.zero;
    else if (is_digit(b)) r.phase = t.digits;
    else if (b == ' ') return here(r, t.blank);
    else if (b == '\t') return here(r, t.tab);
    else if (b == '\n' || b == '\r') return here(r, t.line_end);
    else if (b == '+') return here(r, "a plus sign before " + name + "; a positive " + name + " is written without a sign");
    else if (b == '.') return here(r, t.point);
    else return here(r, name + " begins with " + describe(b, r) + "; " + name + " is written in decimal digits");
    (r.*t.text) += char(b);
    return std::nullopt;
}

}  // namespace

std::optional<test_fault> read_test_byte(test_reading& r, uint8_t b, const test_bounds& bounds) {
    // Advanced before any check, so that here() points at the byte at hand.
    ++r.column;
    std::optional<test_fault> fault;
    switch (r.phase) {
        case phase::x_start: fault = start_token(r, b, X_START); break;
        case phase::n_start: fault = start_token(r, b, N_START); break;
        case phase::line_end_cr:
            if (b != '\n') fault = here(r, "a CR without LF after it");
            else r.phase = phase::after_line_end;
            break;
        case phase::after_line_end:
            fault = here(r, describe(b, r) + " after the line end; the file ends with the test's one line");
            break;
        // The start and line end phases have their own cases above, so a phase that is not in x is
        // in n.
        default: fault = in_x(r.phase) ? read_x_byte(r, b, bounds) : read_n_byte(r, b, bounds); break;
    }
    if (!fault && b == '\n') {
        ++r.line;
        r.column = 0;
    }
    return fault;
}

std::optional<test_fault> read_test_end(test_reading& r, const test_bounds& bounds) {
    // This changes the reading, so the end may be announced only once.
    ++r.column;  // where the next byte would stand
    if (r.phase == phase::x_start) return here(r, "the test is empty");
    if (in_x(r.phase)) {
        // The end closes a token as a separator would: an input of just "2.50" is reported for its
        // trailing zero, not for the missing n.
        if (auto fault = close_x(r, bounds)) return fault;
        return here(r, "n is missing: the input ends after x");
    }
    if (r.phase == phase::n_start) return here(r, "n is missing: the input ends after the blank");
    if (in_n(r.phase)) {
        if (auto fault = close_n(r, bounds)) return fault;
        return here(r, bounds.crlf ? "the line end CR LF is missing after n" : "the line end is missing after n");
    }
    if (r.phase == phase::line_end_cr) return here(r, "the input ends after CR; LF is missing");
    // Only after_line_end is left, the one phase in which the test is complete.
    return std::nullopt;
}

std::string test_bytes(const test_reading& r, const test_bounds& bounds) {
    // Nothing but the tokens needs to be kept, because the form allows just one spelling of the
    // rest: x = "2" and n = "3" give "2 3" and the line end.
    return r.x + " " + r.n + (bounds.crlf ? "\r\n" : "\n");
}

}  // namespace organiser
