#include "stack_check.h"

#include <gtest/gtest.h>

#include "derive.h"
#include "arithmetic_mode.h"
#include "fault_capture.h"
#include "main_flow.h"

namespace solver {
namespace {

TEST(StackFits, LeavesMoreThanTheMarginAndAtLeastTheLimit) {
    // free - (locals + 512) must be > 0 and >= limit.
    EXPECT_TRUE(stack_fits(1000, 487, 0));   // 1 left
    EXPECT_FALSE(stack_fits(1000, 488, 0));  // 0 left
    EXPECT_FALSE(stack_fits(100, 0, 0));     // below the margin
    EXPECT_TRUE(stack_fits(1000, 258, 230));   // 230 left
    EXPECT_FALSE(stack_fits(1000, 259, 230));  // 229 left
    EXPECT_TRUE(stack_fits(STACK_SIZE, 0, 230));
    // locals + margin taken in 16 bits: a sum that does not fit fails, even though
    // it would wrap to a small number.
    EXPECT_FALSE(stack_fits(STACK_SIZE, 65536 - 512, 0));
    EXPECT_FALSE(stack_fits(STACK_SIZE, 70000, 0));
}

TEST(StackCheck, FailsWith202AtTheCaller) {
    const auto r = testing::capture([] {
        stack_check(600, 1000, failing_point::derive_stack_check);
        return 0;
    });
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(r.fault->error, 202);
    EXPECT_EQ(r.fault->where, failing_point::derive_stack_check);
}

// The emulator keeps 230 bytes: 1000 - (258 + 512) = 230 is just enough, 229 is not.
TEST(StackCheck, LimitDependsOnTheArithmeticMode) {
    EXPECT_EQ(EMULATOR_RULES.stack_limit, 230);
    EXPECT_EQ(UNIT_RULES.stack_limit, 0);
    struct row { arithmetic_mode mode; uint32_t locals; bool fits; };
    for (const row& c : {row{arithmetic_mode::emulator, 258, true}, row{arithmetic_mode::emulator, 259, false},
                         row{arithmetic_mode::unit, 487, true}, row{arithmetic_mode::unit, 488, false}}) {
        set_arithmetic_mode(c.mode);
        const auto r = testing::capture([&] {
            stack_check(c.locals, 1000, failing_point::derive_stack_check);
            return 0;
        });
        EXPECT_EQ(!r.fault, c.fits) << c.locals;
    }
    set_arithmetic_mode(arithmetic_mode::unit);
}

// A deep recursion stays far from the limit; a derive entered with too little stack
// fails with 202.
TEST(StackCheck, DeriveChecksOnEntry) {
    ext_init();
    EXPECT_EQ(derive(1152921504606846976.0, MAIN_FLOW_STACK_FREE_AT_DERIVE), 34587645138205409280.0);
    // 540 - (32 + 512) is negative
    const auto r = testing::capture([] { return derive(4, 540); });
    ASSERT_TRUE(r.fault);
    EXPECT_EQ(r.fault->error, 202);
    EXPECT_EQ(r.fault->where, failing_point::derive_stack_check);
}

}  // namespace
}  // namespace solver
