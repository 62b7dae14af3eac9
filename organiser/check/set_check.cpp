/*
 * Checks a set of tests against the bounds and lays the outcome out as text. check_set runs
 * check_test on each test, which takes the tokens to show from the bytes, the verdict from
 * validate_test and the class from the file name. The values of the valid tests are then gathered,
 * and summary_of reduces them to their extremes beside the bounds allowed. report_text works from
 * the finished report alone, so it needs neither the tests' bytes nor the bounds.
 */
#include "check/set_check.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <optional>

#include "generate/classes.h"
#include "validate/decimal.h"
#include "validate/validation.h"

namespace organiser {

namespace {

// At most ECHO_LIMIT bytes of the text, with every byte outside printable ASCII
// written as \xHH, so that a report line stays one line of text.
std::string echoed(std::string_view text) {
    std::string out;
    for (const char c : text) {
        // The limit is on the bytes written, not on those read: an escape takes four, so the text
        // may pass the limit by up to three before the dots are added.
        if (out.size() >= ECHO_LIMIT) return out + "...";
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F) {
            out += c;
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(byte));
            out += escape;
        }
    }
    return out;
}

// The first two tokens of the first line, split at blanks and tabs.
std::pair<std::string, std::string> tokens_of(const std::string& bytes) {
    // Without a line end find_first_of gives npos, and the whole text is the line.
    const std::string line = bytes.substr(0, bytes.find_first_of("\r\n"));
    std::string token[2];
    size_t k = 0;
    // A line with fewer than two tokens leaves the rest empty, since start then equals k at the
    // end of the line. Anything after the second token is ignored here; judging it is left to
    // validate_test.
    for (std::string& t : token) {
        while (k < line.size() && (line[k] == ' ' || line[k] == '\t')) ++k;
        const size_t start = k;
        while (k < line.size() && line[k] != ' ' && line[k] != '\t') ++k;
        t = echoed(std::string_view(line).substr(start, k - start));
    }
    return {token[0], token[1]};
}

// The generator's class that NNN-CLASS.in names, or empty.
std::string class_of(const std::string& name) {
    // For "t/001-sample.in" the stem is "001-sample", the dash is at 3, and "sample" is looked up
    // among the generator's classes.
    const std::filesystem::path path(name);
    if (path.extension() != ".in") return "";
    const std::string stem = path.stem().string();
    const size_t dash = stem.find('-');
    // A dash at the very start is refused on its own, because all_of over an empty range of digits
    // is true.
    if (dash == std::string::npos || dash == 0 ||
        !std::all_of(stem.begin(), stem.begin() + long(dash), [](char c) { return c >= '0' && c <= '9'; }))
        return "";
    const std::string name_part = stem.substr(dash + 1);
    for (int c = 0; c < TEST_CLASS_COUNT; ++c)
        if (name_part == info_of(test_class(c)).name) return name_part;
    return "";
}

// The solver's answer without its leading blanks and line end: " 80\r\n" gives "80". A text of
// blanks alone, or with a line end before its first other character, gives an empty string.
std::string answer_text(const std::string& solver_answer) {
    const size_t start = solver_answer.find_first_not_of(' ');
    const size_t end = solver_answer.find_first_of("\r\n");
    if (start == std::string::npos || start >= end) return "";
    return solver_answer.substr(start, end - start);
}

// The least and greatest of values that compare with `less`, against the bounds given.
template <typename T, typename Less, typename Text>
bound_summary summary_of(const char* quantity, const std::vector<T>& seen, const std::optional<T>& least_allowed,
                         const std::optional<T>& greatest_allowed, Less less, Text text) {
    // Both flags start as true, so a bound that is not set counts as reached and draws no remark
    // in the report.
    bound_summary s{quantity, "", "", least_allowed ? text(*least_allowed) : "",
                    greatest_allowed ? text(*greatest_allowed) : "", true, true};
    // minmax_element would return end iterators here, which must not be dereferenced. With nothing
    // seen, a bound that is set counts as not reached.
    if (seen.empty()) {
        s.least_reached = !least_allowed;
        s.greatest_reached = !greatest_allowed;
        return s;
    }
    const auto [lo, hi] = std::minmax_element(seen.begin(), seen.end(), less);
    s.least = text(*lo);
    s.greatest = text(*hi);
    // Equality is drawn from the order alone, so T needs no operator== and two values that `less`
    // does not separate count as the same bound.
    const auto equal = [&](const T& a, const T& b) { return !less(a, b) && !less(b, a); };
    if (least_allowed) s.least_reached = equal(*lo, *least_allowed);
    if (greatest_allowed) s.greatest_reached = equal(*hi, *greatest_allowed);
    return s;
}

}  // namespace

// True for a report without tests as well.
bool all_valid(const set_report& report) {
    return std::all_of(report.tests.begin(), report.tests.end(), [](const checked_test& t) { return t.valid; });
}

checked_test check_test(const std::string& name, const std::string& bytes, const test_bounds& bounds,
                        double seconds_per_candidate) {
    checked_test t;
    t.name = name;
    std::tie(t.x, t.n) = tokens_of(bytes);
    const verdict v = validate_test(bytes, bounds);
    t.valid = v.valid;
    t.reason = v.reason;
    // The answer stays empty for an invalid test, while the candidates and the time are taken from
    // the verdict either way.
    if (v.valid) t.answer = answer_text(v.answer);
    t.candidates = v.candidates;
    // For example, 5 candidates at 2.1e-09 s each give 1.05e-08 s.
    t.literal_seconds = double(v.candidates) * seconds_per_candidate;
    t.test_class = class_of(name);
    return t;
}

set_report check_set(const std::vector<std::pair<std::string, std::string>>& tests, const test_bounds& bounds,
                     double seconds_per_candidate) {
    set_report report;
    report.seconds_per_candidate = seconds_per_candidate;
    std::vector<decimal> xs;
    std::vector<int64_t> ns;
    std::vector<uint64_t> candidates;
    // Indexed by the class's number, so the classes are reported in the generator's order and not
    // in that of the tests.
    std::vector<int> class_counts(TEST_CLASS_COUNT, 0);
    for (const auto& [name, bytes] : tests) {
        report.tests.push_back(check_test(name, bytes, bounds, seconds_per_candidate));
        const checked_test& t = report.tests.back();
        // An invalid test keeps its row in the report but counts towards neither the bounds nor
        // the classes.
        if (!t.valid) continue;
        // A valid test's tokens are the strict forms: a decimal and a 32-bit number.
        decimal x;
        // The token is the echoed one, so an x that no longer parses is left out of the x summary,
        // while its n and candidates still count.
        if (parse_decimal(t.x, x)) xs.push_back(x);
        // stoll throws on text that is no number, so this must stay behind the check of t.valid.
        ns.push_back(std::stoll(t.n));
        candidates.push_back(t.candidates);
        for (int c = 0; c < TEST_CLASS_COUNT; ++c)
            if (t.test_class == info_of(test_class(c)).name) ++class_counts[c];
    }
    report.bounds.push_back(summary_of<decimal>(
        "x", xs, bounds.x_min, bounds.x_max,
        [](const decimal& a, const decimal& b) { return compare_decimals(a, b) < 0; }, decimal_text));
    const auto number = [](auto v) { return std::to_string(v); };
    report.bounds.push_back(summary_of<int64_t>("n", ns, bounds.n_min, bounds.n_max, std::less<>(), number));
    // T is named because it cannot be deduced from nullopt. The candidates have no lower bound, so
    // their least always counts as reached.
    report.bounds.push_back(
        summary_of<uint64_t>("candidates", candidates, std::nullopt, bounds.max_candidates, std::less<>(), number));
    // Each class goes to exactly one of the two lists. A class whose tests are all invalid is
    // listed as absent.
    for (int c = 0; c < TEST_CLASS_COUNT; ++c) {
        const char* name = info_of(test_class(c)).name;
        if (class_counts[c] > 0)
            report.classes.emplace_back(name, class_counts[c]);
        else
            report.classes_absent.emplace_back(name);
    }
    return report;
}

namespace {

// A time in the unit that shows it best: "850 ns", "12.3 ms", "4.56 s".
std::string duration_text(double seconds) {
    char text[32];
    // The unit is chosen before rounding, so 0.00099996 s is shown as "1000.0 us" and not as "1.0
    // ms".
    if (seconds < 1e-6)
        std::snprintf(text, sizeof text, "%.0f ns", seconds * 1e9);
    else if (seconds < 1e-3)
        std::snprintf(text, sizeof text, "%.1f us", seconds * 1e6);
    else if (seconds < 1)
        std::snprintf(text, sizeof text, "%.1f ms", seconds * 1e3);
    else
        std::snprintf(text, sizeof text, "%.2f s", seconds);
    return text;
}

std::string padded(std::string text, size_t width, bool right = false) {
    // A text wider than the column is returned whole; without this test the unsigned subtraction
    // below would wrap round to a huge fill.
    if (text.size() >= width) return text;
    const std::string fill(width - text.size(), ' ');
    return right ? fill + text : text + fill;
}

// An open side is shown as a dash: a least of "2" with no greatest gives "2 .. -".
std::string range_text(const std::string& least, const std::string& greatest) {
    if (least.empty() && greatest.empty()) return "any";
    return (least.empty() ? "-" : least) + " .. " + (greatest.empty() ? "-" : greatest);
}

}  // namespace

std::string report_text(const set_report& report) {
    const char* const HEAD[] = {"test", "x", "n", "answer", "candidates", "literal search", "status"};
    std::vector<std::vector<std::string>> rows;
    rows.push_back(std::vector<std::string>(std::begin(HEAD), std::end(HEAD)));
    for (const checked_test& t : report.tests)
        rows.push_back({t.name, t.x, t.n, t.valid ? t.answer : "-", std::to_string(t.candidates),
                        duration_text(t.literal_seconds), t.valid ? "valid" : "invalid: " + t.reason});
    std::vector<size_t> width(std::size(HEAD), 0);
    // The last column is left out of the measuring: the status may carry a long reason, and
    // nothing stands to its right.
    for (const auto& row : rows)
        for (size_t c = 0; c + 1 < row.size(); ++c) width[c] = std::max(width[c], row[c].size());
    std::string text;
    for (const auto& row : rows) {
        std::string line;
        for (size_t c = 0; c < row.size(); ++c) {
            // The columns n, candidates and literal search are set flush right, so that their
            // digits line up.
            const bool number = c == 2 || c == 4 || c == 5;
            line += c + 1 == row.size() ? row[c] : padded(row[c], width[c], number) + "  ";
        }
        text += line + "\n";
    }

    const size_t valid = size_t(std::count_if(report.tests.begin(), report.tests.end(),
                                              [](const checked_test& t) { return t.valid; }));
    text += "\nBounds, over the " + std::to_string(valid) + " valid test" + (valid == 1 ? "" : "s") +
            ": the least and greatest seen, and the bounds allowed\n";
    for (const bound_summary& b : report.bounds) {
        std::string line = "  " + padded(b.quantity, 11) + " seen " + padded(range_text(b.least, b.greatest), 30) +
                           " allowed " + range_text(b.allowed_least, b.allowed_greatest);
        if (!b.least_reached) line += "; the least allowed is never reached";
        if (!b.greatest_reached) line += "; the greatest allowed is never reached";
        text += line + "\n";
    }
    text += "Classes present:";
    if (report.classes.empty()) text += " none that the generator names";
    for (size_t k = 0; k < report.classes.size(); ++k)
        text += (k ? ", " : " ") + report.classes[k].first + " " + std::to_string(report.classes[k].second);
    text += "\n";
    // With no class present the absent ones would be the generator's whole list, so the line is
    // dropped.
    if (!report.classes.empty() && !report.classes_absent.empty()) {
        text += "Classes absent:";
        for (size_t k = 0; k < report.classes_absent.size(); ++k) text += (k ? ", " : " ") + report.classes_absent[k];
        text += "\n";
    }
    // Taken over all tests, invalid ones included; of equal times the first wins. For an empty set
    // this is end(), which is tested before use below.
    const auto slowest = std::max_element(report.tests.begin(), report.tests.end(),
                                          [](const checked_test& a, const checked_test& b) {
                                              return a.literal_seconds < b.literal_seconds;
                                          });
    text += "A plain literal search: " + duration_text(report.seconds_per_candidate) + " a candidate on this machine";
    if (slowest != report.tests.end())
        text += "; the slowest test, " + slowest->name + ", " + duration_text(slowest->literal_seconds);
    text.append("\n").append(std::to_string(report.tests.size())).append(report.tests.size() == 1 ? " test, " : " tests, ");
    text.append(std::to_string(valid)).append(" valid, ").append(std::to_string(report.tests.size() - valid));
    text.append(" invalid\n");
    return text;
}

}  // namespace organiser
