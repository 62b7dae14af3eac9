#pragma once
// The tests of a package: each checked by the validator's rules, with its answer made
// in-process by the solver's own library, exactly as the solver writes it but with an
// LF line end (judging systems warn about every CR in test data; the checker reads
// the first integer of either form alike).

#include <string>
#include <string_view>
#include <vector>

#include "validate/input_bounds.h"

namespace organiser {

struct package_test {
    std::string origin;  // where it came from, for messages: a file, or a generated test's name
    std::string name;    // the test's name in a package, without .in: the organiser's own
    std::string input;
    std::string answer;  // LF
    std::string class_name;  // a generated test's class; empty for a test from a file
};

struct task_tests {
    std::vector<package_test> samples, secret;
};

// The bundled sample, as a package holds it (LF).
inline constexpr const char* BUNDLED_SAMPLE = "12 3\n";

// The solver's answer bytes with their CR LF made an LF.
std::string answer_with_lf(const std::string& solver_answer);

// The test, validated within the bounds, with its answer: empty, or why it is not
// valid ("ORIGIN: reason").
std::string make_package_test(const std::string& origin, const std::string& input, const test_bounds& bounds,
                              package_test& test);

// A test file read as a validator reads it: a valid test is one line of at most 99
// bytes, and the rules refuse a longer file at its first fault, within the first 4096
// bytes, so that no more is read. Empty, or why it cannot be read.
std::string read_test_file(const std::string& path, std::string& bytes);

// The longest test name: the .ans file's name stays within the 255 bytes of a file
// name.
inline constexpr size_t TEST_NAME_MAX_LENGTH = 250;

// Empty when `name` (without .in) is a test name that every format takes: letters,
// digits and '_', and after the first also '.' and '-'; else why not.
std::string test_name_fault(std::string_view name);

// Takes out of `secret` every test whose input is a sample's (judging tools report a
// sample repeated as a secret test); the origins of those taken out.
std::vector<std::string> samples_left_out(const task_tests& tests, std::vector<package_test>& secret);

// The .in files of a directory in the order of their names, read whole: empty, or why
// they cannot be.
std::string read_test_directory(const std::string& dir, std::vector<std::pair<std::string, std::string>>& tests);

}  // namespace organiser
