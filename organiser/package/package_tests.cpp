/*
 * Turns raw test input into package tests and keeps unsuitable ones out. make_package_test runs
 * the validator on an input and takes the answer that comes with the verdict, while
 * read_test_directory gathers and sorts paths before it reads any file through read_test_file. The
 * functions that can fail return an empty string for success and a message otherwise.
 */
#include "package/package_tests.h"

#include <algorithm>
#include <filesystem>

#include "package/package_io.h"
#include "validate/validation.h"

namespace organiser {

namespace fs = std::filesystem;

constexpr size_t TEST_READ_LIMIT = 4096;

std::string answer_with_lf(const std::string& solver_answer) {
    std::string answer = solver_answer;
    // Only a CR LF at the very end changes: "4\r\n" loses the byte at size - 2 and becomes "4\n".
    // The size test keeps that subtraction from wrapping.
    if (answer.size() >= 2 && answer.compare(answer.size() - 2, 2, "\r\n") == 0) answer.erase(answer.size() - 2, 1);
    return answer;
}

std::string make_package_test(const std::string& origin, const std::string& input, const test_bounds& bounds,
                              package_test& test) {
    const verdict v = validate_test(input, bounds);
    if (!v.valid) return origin + ": " + v.reason;
    // Reached only by a valid input, so a refused one leaves `test` as it was. The name stays
    // empty here.
    test = {origin, "", input, answer_with_lf(v.answer), ""};
    return "";
}

std::string test_name_fault(std::string_view name) {
    const auto allowed = [](char c, bool first) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
               (!first && (c == '.' || c == '-'));
    };
    if (name.empty()) return "a test needs a name";
    if (name.size() > TEST_NAME_MAX_LENGTH)
        return "a test's name has at most " + std::to_string(TEST_NAME_MAX_LENGTH) + " characters";
    for (size_t k = 0; k < name.size(); ++k)
        if (!allowed(name[k], k == 0))
            return "a test's name is letters, digits, '_' and, after the first, '.' and '-' (the names that "
                   "problemtools and BAPCtools take)";
    return "";
}

std::vector<std::string> samples_left_out(const task_tests& tests, std::vector<package_test>& secret) {
    std::vector<std::string> left_out;
    // Inputs are compared byte for byte, so "12 3\n" and "12 3\r\n" count as different tests.
    std::erase_if(secret, [&](const package_test& t) {
        for (const package_test& s : tests.samples)
            if (s.input == t.input) {
                left_out.push_back(t.origin);
                return true;
            }
        return false;
    });
    return left_out;
}

std::string read_test_directory(const std::string& dir, std::vector<std::pair<std::string, std::string>>& tests) {
    std::error_code error;
    if (!fs::is_directory(dir, error)) return dir + ": not a directory";
    std::vector<fs::path> paths;
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".in") paths.push_back(it->path());
    // A failed increment also ends the loop, so this check tells a broken listing from a complete
    // one.
    if (error) return dir + ": " + error.message();
    if (paths.empty()) return dir + ": no .in files";
    // Directory order is unspecified. Paths sort as text, so 10.in comes before 2.in.
    std::sort(paths.begin(), paths.end());
    for (const fs::path& path : paths) {
        std::string bytes;
        if (std::string why = read_test_file(path.string(), bytes); !why.empty()) return why;
        tests.emplace_back(path.string(), std::move(bytes));
    }
    return "";
}

// Through read_file_start, which opens without blocking and refuses a FIFO or a
// device before it reads.
std::string read_test_file(const std::string& path, std::string& bytes) {
    return read_file_start(path, bytes, TEST_READ_LIMIT, false);
}

}  // namespace organiser
