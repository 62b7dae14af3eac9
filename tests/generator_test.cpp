// The generator in-process: a pure function of its arguments, every test valid, every
// class present and holding what its name says, and a class that the bounds make
// impossible reported instead of filled.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numeric>
#include <map>
#include <string>

#include "generate/double_solution.h"
#include "generated_sets.h"
#include "in_process_run.h"
#include "generate/primes.h"
#include "generate/generated_set.h"
#include "validate/validation.h"

namespace organiser {
namespace {

// 64-bit FNV-1a over each test's name, a NUL, its bytes and a NUL, in order.
uint64_t digest_of(const test_set& set) {
    uint64_t h = 0xCBF29CE484222325ULL;
    const auto add = [&](const std::string& bytes) {
        for (const char ch : bytes + '\0') h = (h ^ uint8_t(ch)) * 0x100000001B3ULL;
    };
    for (const generated_test& t : set.tests) {
        add(t.name);
        add(t.bytes);
    }
    return h;
}

// The default set, or one with shorter searches where the tests run slow (the heavy
// class then takes the heaviest within the bound).
test_bounds cheap_bounds() {
    test_bounds b;
    if (solver::testing::SMALL_GENERATED_SETS) b.max_candidates = solver::testing::SMALL_SET_CANDIDATES;
    return b;
}

TEST(Generator, TheCountIsSpreadOverTheClassesInTurn) {
    const auto per = [](int count) { return tests_per_class(count); };
    EXPECT_EQ(per(1), (std::vector<int>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(per(13), std::vector<int>(13, 1));
    EXPECT_EQ(per(14), (std::vector<int>{1, 2, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(per(40), (std::vector<int>{1, 4, 4, 4, 3, 3, 3, 3, 3, 3, 3, 3, 3}));
    for (const int count : {1, 7, 13, 40, 9999}) {
        const std::vector<int> p = per(count);
        EXPECT_EQ(std::accumulate(p.begin(), p.end(), 0), count);
    }
}

// Pinned on x86-64, so that the cross builds check that a seed gives the same bytes
// on another machine (ARM64, big-endian s390x) and another compiler's library.
TEST(Generator, SeedOneGivesTheSameBytesEverywhere) {
    test_bounds bounds;
    bounds.max_candidates = 3000000;
    const test_set set = generate_test_set(1, 13, bounds);
    EXPECT_EQ(set.tests.size(), 13u);
    EXPECT_EQ(digest_of(set), 0xC8BFFF37977D9C74ULL) << std::hex << digest_of(set);
}

TEST(Generator, APureFunctionOfItsArguments) {
    test_bounds bounds;
    bounds.max_candidates = 3000000;
    const test_set a = generate_test_set(1, 26, bounds);
    const test_set b = generate_test_set(1, 26, bounds);
    const test_set c = generate_test_set(2, 26, bounds);
    EXPECT_EQ(digest_of(a), digest_of(b));
    EXPECT_NE(digest_of(a), digest_of(c));
    EXPECT_EQ(a.tests.size(), 26u);
    EXPECT_TRUE(a.shortfalls.empty()) << a.shortfalls[0];
}

std::string class_of(const generated_test& t) { return t.name.substr(t.name.find('-') + 1, t.name.size() - 3 - t.name.find('-') - 1); }

struct test_parts {
    std::string x, n;
};
test_parts parts_of(const std::string& bytes) {
    const size_t blank = bytes.find(' ');
    return {bytes.substr(0, blank), bytes.substr(blank + 1, bytes.find_first_of("\r\n") - blank - 1)};
}

std::string first_integer_of(const std::string& answer) {
    const size_t start = answer.find_first_not_of(' ');
    return answer.substr(start, answer.find_first_not_of("-0123456789", start) - start);
}

// What a test of each class holds, checked on the test and on the solver's answer.
struct class_test {
    const generated_test& test;
    test_parts parts;
    int64_t n;
    std::string answer;  // the first integer of the solver's answer
    uint64_t candidates;
};
using class_rule = std::function<void(const class_test&, const test_bounds&)>;

const std::map<std::string, class_rule> CLASS_RULES = {
    {"sample", [](const class_test& t, const test_bounds&) { EXPECT_EQ(t.test.bytes, "12 3\n"); }},
    {"small", [](const class_test& t, const test_bounds&) { EXPECT_LE(std::stoll(t.parts.x), 100); }},
    {"double", [](const class_test& t, const test_bounds&) {
         EXPECT_NE(first_integer_of(double_solution::answer_to(t.test.bytes)), t.answer);
     }},
    {"prime", [](const class_test& t, const test_bounds&) {
         EXPECT_TRUE(is_prime(std::stoull(t.parts.x)));
         EXPECT_EQ(t.answer, "1");
     }},
    {"prime-power", [](const class_test& t, const test_bounds&) {
         uint64_t x = std::stoull(t.parts.x), p = 2;
         while (x % p) ++p;
         int k = 0;
         for (; x % p == 0; x /= p) ++k;
         EXPECT_EQ(x, 1u);
         EXPECT_GE(k, 2);
     }},
    {"semiprime", [](const class_test& t, const test_bounds&) {
         // p q with q the next prime after p; one application gives p + q.
         const uint64_t x = std::stoull(t.parts.x);
         uint64_t p = 2;
         while (x % p) ++p;
         EXPECT_TRUE(is_prime(x / p) && prime_at_or_above(p + 1) == x / p);
         EXPECT_EQ(t.answer, std::to_string(p + x / p));
     }},
    {"square", [](const class_test& t, const test_bounds&) {
         const uint64_t x = std::stoull(t.parts.x);
         const auto k = uint64_t(std::sqrt(double(x)) + 0.5);
         EXPECT_TRUE(x == k * k || x + 1 == k * k || x == k * k + 1);
     }},
    {"tolerance", [](const class_test& t, const test_bounds& bounds) {
         // Just inside: the answer of the whole part; just outside: 1, where the whole
         // part answers otherwise.
         const std::string whole = t.parts.x.substr(0, t.parts.x.find('.'));
         const std::string fraction = t.parts.x.substr(whole.size() + 1);
         EXPECT_EQ(fraction.substr(0, 4), "0000");
         const std::string k = first_integer_of(validate_test(whole + " 1\n", bounds).answer);
         EXPECT_NE(k, "1");
         EXPECT_TRUE(t.answer == k || t.answer == "1");
     }},
    {"n-zero", [](const class_test& t, const test_bounds&) { EXPECT_EQ(t.n, 0); }},
    {"negative-n", [](const class_test& t, const test_bounds&) { EXPECT_LT(t.n, 0); }},
    {"n-wrap", [](const class_test& t, const test_bounds&) { EXPECT_GT(t.n, 65535); }},
    {"chain", [](const class_test& t, const test_bounds&) {
         // The values grow with every application up to n.
         std::string previous = t.parts.x;
         for (int64_t steps = 1; steps <= t.n; ++steps) {
             const auto o = solver::run_test_in_process(t.parts.x + " " + std::to_string(steps) + "\n",
                                                        solver::arithmetic_mode::unit);
             const std::string value = first_integer_of(o.answer);
             EXPECT_TRUE(value.size() > previous.size() || (value.size() == previous.size() && value > previous))
                 << steps << ": " << value << " after " << previous;
             previous = value;
         }
     }},
    {"heavy", [](const class_test& t, const test_bounds& bounds) {
         // Without a bound: about 2^29 candidates, x of 19 digits; with one, nearly all it allows.
         EXPECT_GE(t.candidates, bounds.max_candidates ? *bounds.max_candidates * 9 / 10 : 500000000);
         if (!bounds.max_candidates) {
             EXPECT_EQ(t.parts.x.size(), 19u);
         }
     }},
};

// Each test of the default set is valid and of its class, and every class is there.
TEST(Generator, EveryClassIsPresentAndHoldsWhatItsNameSays) {
    const test_bounds bounds = cheap_bounds();
    const test_set set = generate_test_set(1, DEFAULT_TEST_COUNT, bounds);
    EXPECT_TRUE(set.shortfalls.empty()) << set.shortfalls[0];
    std::map<std::string, int> classes;
    for (const generated_test& t : set.tests) {
        const std::string name = class_of(t);
        ++classes[name];
        const verdict v = validate_test(t.bytes, bounds);
        ASSERT_TRUE(v.valid) << t.name << ": " << v.reason;
        const test_parts parts = parts_of(t.bytes);
        const class_test c{t, parts, std::stoll(parts.n), first_integer_of(v.answer), v.candidates};
        ASSERT_TRUE(CLASS_RULES.count(name)) << t.name;
        SCOPED_TRACE(t.name + ": " + t.bytes);
        CLASS_RULES.at(name)(c, bounds);
    }
    for (const auto& [name, rule] : CLASS_RULES) EXPECT_GE(classes[name], 1) << name;
}

TEST(Generator, AClassTheBoundsMakeImpossibleIsReported) {
    test_bounds integer;
    integer.integer = true;
    integer.max_candidates = 3000000;
    const test_set a = generate_test_set(1, 13, integer);
    ASSERT_EQ(a.shortfalls.size(), 1u);
    EXPECT_EQ(a.shortfalls[0], "tolerance: 0 of 1 tests: --integer leaves x no fraction");
    EXPECT_EQ(a.tests.size(), 12u);
    for (const generated_test& t : a.tests) EXPECT_EQ(t.bytes.find('.'), std::string::npos) << t.name;

    // n from 1 to 3 with x at most 0: every application fails, nothing is valid.
    test_bounds none;
    none.n_min = 1;
    none.n_max = 3;
    none.x_max = decimal{false, "", ""};
    const test_set b = generate_test_set(1, 13, none);
    EXPECT_TRUE(b.tests.empty());
    EXPECT_EQ(b.shortfalls.size(), 13u);
}

TEST(Generator, TestsKeepWithinTheBounds) {
    test_bounds bounds;
    bounds.x_min = decimal{false, "1000", ""};
    bounds.x_max = decimal{false, "50000000", "5"};
    bounds.n_min = -3;
    bounds.n_max = 70000;
    bounds.crlf = true;
    bounds.max_candidates = 100000;
    const test_set set = generate_test_set(5, 26, bounds);
    EXPECT_GE(set.tests.size(), 20u);
    for (const generated_test& t : set.tests) {
        const verdict v = validate_test(t.bytes, bounds);
        EXPECT_TRUE(v.valid) << t.name << ": " << v.reason;
        EXPECT_EQ(t.bytes.substr(t.bytes.size() - 2), "\r\n") << t.name;
    }
}

}  // namespace
}  // namespace organiser
