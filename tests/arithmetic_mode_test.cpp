/*
 * Checks which arithmetic mode a list of environment entries selects, building each list through
 * mode_of.
 */
#include "arithmetic_mode.h"

#include <gtest/gtest.h>

namespace solver {
namespace {

// The list ends with a null pointer, as an environment block does; env holds it for the length of
// the call.
arithmetic_mode mode_of(std::initializer_list<const char*> entries) {
    std::vector<const char*> env(entries);
    env.push_back(nullptr);
    return arithmetic_mode_from_environment(env.data());
}

TEST(ArithmeticMode, ChosenByTheFirstEntryNamed87) {
    const auto unit = arithmetic_mode::unit, emulator = arithmetic_mode::emulator;
    EXPECT_EQ(mode_of({}), unit);
    EXPECT_EQ(mode_of({"PATH=/bin", "HOME=/"}), unit);
    EXPECT_EQ(mode_of({"87=Y"}), unit);
    EXPECT_EQ(mode_of({"87=yes"}), unit);
    EXPECT_EQ(mode_of({"87=N"}), emulator);
    // An empty value still counts as an entry, unlike no entry at all, which gives unit.
    EXPECT_EQ(mode_of({"87="}), emulator);
    EXPECT_EQ(mode_of({"87=1"}), emulator);
    EXPECT_EQ(mode_of({"87=n", "87=Y"}), emulator);  // the first entry decides
    EXPECT_EQ(mode_of({"870=N", "X87=N", "87"}), unit);  // none of these is the variable
    EXPECT_EQ(arithmetic_mode_from_environment(nullptr), unit);
}

}  // namespace
}  // namespace solver
