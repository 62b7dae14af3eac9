#pragma once
// A generated set of tests: a pure function of the seed, the count and the bounds.
// The count is the total; it is spread over the classes in their order, one test to
// each class in turn (the sample only once), so that every class has a test when the
// count allows it. A class that cannot be filled within the bounds leaves its tests
// out and says why; the tests are numbered in the order of the set, with no gaps.

#include <cstdint>
#include <string>
#include <vector>

#include "validate/input_bounds.h"

namespace organiser {

inline constexpr int DEFAULT_TEST_COUNT = 40;
inline constexpr int MAX_TEST_COUNT = 9999;

struct generated_test {
    std::string name;    // NNN-CLASS.in, NNN the test's test_number in the set's count
    std::string bytes;   // valid within the bounds
    std::string answer;  // the solver's answer to it, as the validation that kept it made it
    std::string class_name;  // the name of its class
};

struct test_set {
    std::vector<generated_test> tests;
    std::vector<std::string> shortfalls;  // "CLASS: k of m tests: why", one per class short
};

// "001", "002", ...: the number of a test among `count`, zero-padded so that the
// names sort in order (three digits, more when needed).
std::string test_number(size_t index, size_t count);

// How many tests of each class, in the order of the classes, make up `count`.
std::vector<int> tests_per_class(int count);

test_set generate_test_set(uint64_t seed, int count, const test_bounds& bounds);

}  // namespace organiser
