/*
 * Shares a number of tests among the test classes, then draws them class by class into numbered
 * files. The texts already drawn are passed to each later draw, across all classes. A slot that
 * cannot be filled leaves the set smaller and is reported as a shortfall of its class.
 */
#include "test_set.h"

#include <set>

#include "test_classes.h"

namespace organiser {

// Deals one test to each class per round, passing over full ones; capacity 0 means no limit.
// Capacities 1, 0, 0 and a count of 5 give 1, 2, 2. The loop ends only if the classes together
// have room for `count`.
std::vector<int> tests_per_class(int count) {
    std::vector<int> per_class(TEST_CLASS_COUNT, 0);
    for (int left = count; left > 0;) {
        for (int k = 0; k < TEST_CLASS_COUNT && left > 0; ++k) {
            const int capacity = info_of(test_class(k)).capacity;
            if (capacity != 0 && per_class[size_t(k)] == capacity) continue;
            ++per_class[size_t(k)];
            --left;
        }
    }
    return per_class;
}

test_set generate_test_set(uint64_t seed, int count, const test_bounds& bounds) {
    const std::vector<int> per_class = tests_per_class(count);
    // Zero-padded numbers make the file names sort as text in the order of drawing.
    const int width = count > 999 ? 4 : 3;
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
                // The remaining slots are still tried; the class reports the reason of its last
                // failure.
                shortfall = fill.shortfall;
                continue;
            }
            taken.insert(*fill.test);
            // Numbered by the tests kept so far, so a failed slot leaves no gap.
            std::string number = std::to_string(set.tests.size() + 1);
            number.insert(0, size_t(width) - number.size(), '0');
            set.tests.push_back({number + "-" + info_of(c).name + ".in", std::move(*fill.test)});
            ++made;
        }
        if (made < per_class[size_t(k)])
            set.shortfalls.push_back(std::string(info_of(c).name) + ": " + std::to_string(made) + " of " +
                                     std::to_string(per_class[size_t(k)]) + " tests: " + shortfall);
    }
    return set;
}

}  // namespace organiser
