/*
 * Splits a requested count over the test classes, then draws each class's share in turn and
 * collects the tests with their answers. A set of the texts already kept is passed to every draw,
 * so what earlier classes kept is visible to later ones. A slot whose draw yields no test is
 * skipped, and its reason ends up in the class's shortfall line.
 */
#include "generate/generated_set.h"

#include <algorithm>
#include <set>

#include "generate/classes.h"

namespace organiser {

std::string test_number(size_t index, size_t count) {
    // `index` counts from 0 and must be below `count`, or the padding length could wrap. With a
    // count of 1000 the width is 4, and index 0 gives "0001".
    const size_t width = std::max<size_t>(3, std::to_string(count).size());
    std::string number = std::to_string(index + 1);
    return std::string(width - number.size(), '0') + number;
}

std::vector<int> tests_per_class(int count) {
    std::vector<int> per_class(TEST_CLASS_COUNT, 0);
    for (int left = count; left > 0;) {
        for (int k = 0; k < TEST_CLASS_COUNT && left > 0; ++k) {
            const int capacity = info_of(test_class(k)).capacity;
            // A capacity of 0 means no limit. A full class is passed over without lowering `left`,
            // so its share goes to the others.
            if (capacity != 0 && per_class[size_t(k)] == capacity) continue;
            ++per_class[size_t(k)];
            --left;
        }
    }
    return per_class;
}

test_set generate_test_set(uint64_t seed, int count, const test_bounds& bounds) {
    const std::vector<int> per_class = tests_per_class(count);
    test_set set;
    std::set<std::string> taken;
    for (int k = 0; k < TEST_CLASS_COUNT; ++k) {
        const test_class c = test_class(k);
        // Each class draws from its own sequence, so that what one class draws does
        // not move another's.
        prng rng{seed ^ (0xD1B54A32D192ED03ULL * uint64_t(k + 1))};
        int made = 0;
        std::string shortfall;
        for (int slot = 0; slot < per_class[size_t(k)]; ++slot) {
            class_context context{bounds, rng, slot, taken};
            class_fill fill = draw_test(c, context);
            if (!fill.test) {
                shortfall = fill.shortfall;
                continue;
            }
            // Copied before the push below moves the text out.
            taken.insert(*fill.test);
            set.tests.push_back({test_number(set.tests.size(), size_t(count)) + "-" + info_of(c).name + ".in",
                                 std::move(*fill.test), std::move(fill.answer), info_of(c).name});
            ++made;
        }
        if (made < per_class[size_t(k)])
            set.shortfalls.push_back(std::string(info_of(c).name) + ": " + std::to_string(made) + " of " +
                                     std::to_string(per_class[size_t(k)]) + " tests: " + shortfall);
    }
    return set;
}

}  // namespace organiser
