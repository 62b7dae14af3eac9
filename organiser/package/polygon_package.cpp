/*
 * Builds a whole Polygon package in memory as a list of paths and contents. polygon_package
 * settles the time limit first, then adds the XML description, the numbered tests, the embedded
 * sources and the statements, and sorts the list by path. The validator's source is the one
 * embedded file that is edited: its two placeholder lines are replaced by the task's bounds and
 * samples. problem_xml and polygon_package must agree on the order of the tests and on when the
 * double solution is present, since the XML refers to files that the other function adds.
 */
#include "package/polygon_package.h"

#include <cassert>
#include <cstdio>

#include "package/embedded_files.h"
#include "package/statement_html.h"
#include "validate/decimal.h"

namespace organiser {

namespace {

// The lines of files/validator.cpp that the package's bounds and samples replace
// (validate/validator_testlib_main.cpp).
constexpr std::string_view BOUNDS_LINE = "const char* const PACKAGE_BOUNDS = \"\";\n";
// Both placeholders end in their line feed and must match the embedded source to the byte, spaces
// included, or validator_source reports an error.
constexpr std::string_view SAMPLES_LINE = "const char* const PACKAGE_SAMPLES[] = {nullptr};\n";

// The span must hold exactly one file, since only the first is read. The size is passed along, so
// the bytes need no terminator.
std::string text_of(std::span<const embedded_file> files) {
    assert(files.size() == 1);
    return std::string(reinterpret_cast<const char*>(files[0].bytes), files[0].size);
}

// The bytes as a C++ string literal: printable ASCII as it is but for " and \, every
// other byte as a three-digit octal escape, which no following digit can extend.
std::string cpp_string_literal(std::string_view bytes) {
    std::string literal = "\"";
    for (const char c : bytes) {
        // Widened through unsigned char: a signed char holding 0xC3 would become a negative int
        // and print as far more than three octal digits, where \303 is wanted.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte < 0x20 || byte >= 0x7F || c == '?') {  // '?': no trigraph before C++17
            // A line feed followed by the digit 1 comes out as \0121, which a compiler reads as
            // \012 and then 1, because an octal escape ends after three digits.
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\%03o", unsigned(byte));
            literal += escape;
        } else {
            literal += c;
        }
    }
    return literal + "\"";
}

// Replaces the line in the text: false when the text does not hold it.
bool replace_line(std::string& text, std::string_view line, const std::string& by) {
    // Only the first occurrence is replaced.
    const size_t at = text.find(line);
    if (at == std::string::npos) return false;
    text.replace(at, line.size(), by);
    return true;
}

// Empty, with the validator's source holding the package's bounds and samples; else
// why it cannot (a build whose validator_testlib_main.cpp lost the lines).
std::string validator_source(const task_description& task, const task_tests& tests, std::string& text) {
    std::string samples = "const char* const PACKAGE_SAMPLES[] = {";
    // A comma follows each sample, so the closing nullptr fits after any number of them: the
    // sample "12 3\n" gives {"12 3\012", nullptr}, and no samples give {nullptr}.
    for (const package_test& t : tests.samples) samples += cpp_string_literal(t.input) + ", ";
    samples += "nullptr};\n";
    text = text_of(validator_testlib_form());
    const std::string bounds = "const char* const PACKAGE_BOUNDS = " + cpp_string_literal(task.validator_flags) + ";\n";
    // The bounds go in first. Their literal holds no raw line feed, so the search for the samples
    // line cannot match inside the text just inserted.
    if (!replace_line(text, BOUNDS_LINE, bounds) || !replace_line(text, SAMPLES_LINE, samples))
        return "this build's validator.cpp has no line for the package's bounds and samples";
    return "";
}

// Writes indented XML, four spaces a level. The caller must pair each open with a close, since
// nothing checks the nesting. Only element escapes its value; line and open take their text as
// finished markup, so values that go into them pass through attribute first.
struct xml_writer {
    std::string text;
    int depth = 0;

    void line(const std::string& content) { text += std::string(size_t(depth) * 4, ' ') + content + "\n"; }
    void open(const std::string& tag) {
        line("<" + tag + ">");
        ++depth;
    }
    void close(const std::string& name) {
        // The depth drops before the line is written, so that the end tag lines up with its start
        // tag.
        --depth;
        line("</" + name + ">");
    }
    void element(const std::string& name, const std::string& value) {
        line("<" + name + ">" + html_escaped(value) + "</" + name + ">");
    }
};

// name="value", the value escaped for a double-quoted attribute.
std::string attribute(const std::string& name, const std::string& value) {
    return " " + name + "=\"" + html_escaped(value) + "\"";
}

// Expects a time limit already converted to milliseconds and checked by polygon_time_limit_ms. It
// cannot fail and only returns text.
std::string problem_xml(const task_description& task, const task_tests& tests, bool double_fails,
                        uint64_t time_limit_ms) {
    xml_writer x;
    x.text = "<?xml version=\"1.0\" encoding=\"utf-8\" standalone=\"no\"?>\n";
    x.text += "<!-- The derivative task, made by derivative-judge package. -->\n";
    x.open("problem revision=\"1\"" + attribute("short-name", task.name));
    x.open("names");
    x.line("<name" + attribute("language", "english") + attribute("value", task.title) + "/>");
    x.close("names");
    x.open("statements");
    if (!task.statement_html.empty())
        x.line("<statement charset=\"UTF-8\" language=\"english\"" + attribute("path", POLYGON_HTML) +
               " type=\"text/html\"/>");
    if (!task.statement_pdf.empty())
        x.line("<statement language=\"english\"" + attribute("path", POLYGON_PDF) + " type=\"application/pdf\"/>");
    x.close("statements");
    x.open("judging input-file=\"\" output-file=\"\"");
    x.open("testset name=\"tests\"");
    x.element("time-limit", std::to_string(time_limit_ms));
    // A limit of 0 stands for none given and takes the default. The shift by 20 turns MiB into
    // bytes: 256 becomes 268435456.
    const uint64_t mib = task.memory_limit_mib ? task.memory_limit_mib : uint64_t(CMS_MEMORY_LIMIT_MIB);
    x.element("memory-limit", std::to_string(mib << 20));
    x.element("test-count", std::to_string(tests.samples.size() + tests.secret.size()));
    x.element("input-path-pattern", POLYGON_INPUT_PATTERN);
    x.element("answer-path-pattern", POLYGON_ANSWER_PATTERN);
    x.open("tests");
    // The test elements carry no number, so their position alone ties them to the files. Samples
    // come before secret tests here because polygon_package numbers them in that order.
    for (size_t k = 0; k < tests.samples.size(); ++k) x.line("<test method=\"manual\" sample=\"true\"/>");
    for (const package_test& t : tests.secret)
        x.line("<test method=\"manual\"" + (t.class_name.empty() ? "" : attribute("description", t.class_name)) + "/>");
    x.close("tests");
    x.close("testset");
    x.close("judging");
    x.open("files");
    x.open("resources");
    x.line("<file" + attribute("path", POLYGON_TESTLIB) + " type=\"h.g++\"/>");
    x.close("resources");
    x.close("files");
    x.open("assets");
    x.open("checker name=\"check.cpp\" type=\"testlib\"");
    x.line("<source" + attribute("path", POLYGON_CHECKER) + " type=\"cpp.g++17\"/>");
    x.close("checker");
    x.open("validators");
    x.open("validator");
    x.line("<source" + attribute("path", POLYGON_VALIDATOR) + " type=\"cpp.g++17\"/>");
    x.close("validator");
    x.close("validators");
    x.open("solutions");
    x.open("solution tag=\"main\"");
    x.line("<source path=\"solutions/solver.cpp\" type=\"cpp.g++17\"/>");
    x.close("solution");
    // The same flag decides in polygon_package whether solutions/double.cpp is added; the two
    // conditions must stay alike, or the XML would name an absent file.
    if (double_fails) {
        x.open("solution tag=\"wrong-answer\"");
        x.line("<source path=\"solutions/double.cpp\" type=\"cpp.g++17\"/>");
        x.close("solution");
    }
    x.close("solutions");
    x.close("assets");
    x.close("problem");
    return x.text;
}

}  // namespace

std::string polygon_test_path(const std::string& pattern, uint64_t number) {
    // The pattern is never used as a format string: its "%02d" is found and cut out, four
    // characters long, and these digits take its place. "tests/%02d.a" with 7 gives tests/07.a,
    // and with 123 tests/123.a.
    char digits[32];
    std::snprintf(digits, sizeof digits, "%02llu", static_cast<unsigned long long>(number));
    const size_t at = pattern.find("%02d");
    assert(at != std::string::npos);
    return pattern.substr(0, at) + digits + pattern.substr(at + 4);
}

std::string polygon_time_limit_ms(const std::string& seconds, uint64_t& ms) {
    decimal d;
    if (!parse_decimal(seconds, d) || d.negative) return "the time limit '" + seconds + "' is not a number of seconds";
    // Milliseconds are the digits with the point moved three places, rounded up.
    std::string digits = d.integer_digits + (d.fraction_digits + "000").substr(0, 3);
    // "2.5" gives the digits 2500 with no rest. "1.2345" gives 1234 and a rest, so 1235, and
    // "0.0001" gives 0 and a rest, so 1 ms rather than 0.
    const bool rest = d.fraction_digits.size() > 3;  // a trailing zero is never kept: the rest is above 0
    while (digits.size() > 1 && digits.front() == '0') digits.erase(0, 1);
    const std::string too_long = "a time limit of " + seconds + " s is beyond the " +
                                 std::to_string(POLYGON_TIME_LIMIT_MS_MAX) + " ms that the format holds";
    // Checked before std::stoull, which throws on a number too large for its type. Leading zeros
    // are gone by now, so the length measures the size; ten digits can still exceed the maximum,
    // which the comparison below catches.
    if (digits.size() > 10) return too_long;
    ms = std::stoull(digits) + (rest ? 1 : 0);
    if (ms > POLYGON_TIME_LIMIT_MS_MAX) return too_long;
    if (ms == 0) return "the time limit '" + seconds + "' is 0 ms";
    return "";
}

std::string polygon_package(const task_description& task, const task_tests& tests, bool double_fails,
                            package_files& files) {
    uint64_t ms = 0;
    const std::string seconds = task.time_limit.empty() ? std::string(CMS_DEFAULT_TIME_LIMIT) : task.time_limit;
    // A bad time limit returns before `files` is cleared, so the caller's list is untouched. A
    // failure of validator_source further down leaves a partly filled list.
    if (std::string why = polygon_time_limit_ms(seconds, ms); !why.empty()) return why;
    files.clear();
    files.push_back({"problem.xml", problem_xml(task, tests, double_fails, ms), TEXT_MODE});
    uint64_t number = 0;
    // The number runs on from one group to the next: after two samples, the first secret test is
    // tests/03 with its answer in tests/03.a.
    for (const auto* group : {&tests.samples, &tests.secret})
        for (const package_test& t : *group) {
            ++number;
            files.push_back({polygon_test_path(POLYGON_INPUT_PATTERN, number), t.input, TEXT_MODE});
            files.push_back({polygon_test_path(POLYGON_ANSWER_PATTERN, number), t.answer, TEXT_MODE});
        }
    files.push_back({POLYGON_CHECKER, text_of(checker_testlib_form()), TEXT_MODE});
    std::string validator;
    if (std::string why = validator_source(task, tests, validator); !why.empty()) return why;
    files.push_back({POLYGON_VALIDATOR, validator, TEXT_MODE});
    files.push_back({POLYGON_TESTLIB, text_of(testlib_header()), TEXT_MODE});
    files.push_back({"solutions/solver.cpp", text_of(solver_compact_single_file()), TEXT_MODE});
    if (double_fails) files.push_back({"solutions/double.cpp", text_of(double_solution_single_file()), TEXT_MODE});
    if (!task.statement_pdf.empty()) files.push_back({POLYGON_PDF, task.statement_pdf, TEXT_MODE});
    if (!task.statement_html.empty()) files.push_back({POLYGON_HTML, task.statement_html, TEXT_MODE});
    sort_by_path(files);
    return "";
}

}  // namespace organiser
