#pragma once
// The classes of tests that a generated set covers, and how one test of a class is
// drawn within the bounds. Every test is checked with the validator's rules before
// it is taken, and a class that cannot be filled within the bounds says why.

#include <cstdint>
#include <optional>
#include <set>
#include <string>

#include "generate/prng.h"
#include "validate/input_bounds.h"
#include "validate/validation.h"

namespace organiser {

enum class test_class : uint8_t {
    sample, small, double_arithmetic, prime, prime_power, semiprime, square, tolerance,
    n_zero, negative_n, n_wrap, chain, heavy,
};
inline constexpr int TEST_CLASS_COUNT = 13;

struct class_info {
    const char* name;  // in the file names: NNN-NAME.in
    int capacity;      // the most tests of the class in a set, 0 for no limit
};

const class_info& info_of(test_class c);

// Whether the task solved in doubles (double_solution.h) answers the test with an
// integer that the checker refuses, within the generator's budget of candidates: a
// test that the wrong-answer submission fails.
bool double_solution_fails(const std::string& test, const std::string& answer);

struct class_context {
    const test_bounds& bounds;
    prng& rng;
    int slot;                          // the test's number within its class, from 0
    const std::set<std::string>& taken;  // the tests already in the set
};

struct class_fill {
    std::optional<std::string> test;  // the test's bytes, valid within the bounds
    std::string shortfall;            // why there is none, when there is none
    std::string answer = {};          // the solver's answer to the test, as its validation made it
};

class_fill draw_test(test_class c, class_context& context);

}  // namespace organiser
