#include "arithmetic_mode.h"

#include <gtest/gtest.h>

namespace solver {
namespace {

arithmetic_mode mode_of(std::initializer_list<const char*> entries) {
    std::vector<const char*> env(entries);
    env.push_back(nullptr);
    return arithmetic_mode_from_environment(env.data());
}

TEST(ArithmeticMode, ChosenByTheFirstEntryNamed87) {
    const auto hw = arithmetic_mode::hardware, sw = arithmetic_mode::software;
    EXPECT_EQ(mode_of({}), hw);
    EXPECT_EQ(mode_of({"PATH=/bin", "HOME=/"}), hw);
    EXPECT_EQ(mode_of({"87=Y"}), hw);
    EXPECT_EQ(mode_of({"87=yes"}), hw);
    EXPECT_EQ(mode_of({"87=N"}), sw);
    EXPECT_EQ(mode_of({"87="}), sw);
    EXPECT_EQ(mode_of({"87=1"}), sw);
    EXPECT_EQ(mode_of({"87=n", "87=Y"}), sw);  // the first entry decides
    EXPECT_EQ(mode_of({"870=N", "X87=N", "87"}), hw);  // none of these is the variable
    EXPECT_EQ(arithmetic_mode_from_environment(nullptr), hw);
}

}  // namespace
}  // namespace solver
