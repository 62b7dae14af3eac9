/*
 * Checks the run error report byte for byte, and that no two failing points share a location,
 * since the location is what tells them apart in a report.
 */
#include "termination.h"

#include <gtest/gtest.h>

#include <string>

namespace solver {
namespace {

std::string report(uint16_t code, code_location where) {
    const auto r = run_error_report(code, where);
    // Copied by length, so the report needs no terminating zero.
    return std::string(r.data(), r.size());
}

TEST(RunErrorReport, ThreeDigitsAndUpperCaseHexLocation) {
    EXPECT_EQ(report(200, {0x0002, 0x003A}), "Runtime error 200 at 0002:003A.\r\n");
    EXPECT_EQ(report(5, {0x0001, 0x0048}), "Runtime error 005 at 0001:0048.\r\n");
    EXPECT_EQ(report(106, {0xABCD, 0xEF09}), "Runtime error 106 at ABCD:EF09.\r\n");
    EXPECT_EQ(report(256 + 7, {0, 1}), "Runtime error 007 at 0000:0001.\r\n");  // shown modulo 256
    EXPECT_EQ(report(65535, {0xFFFF, 0xFFFF}), "Runtime error 255 at FFFF:FFFF.\r\n");
}

TEST(FailingPoints, EachHasItsOwnNonZeroLocation) {
    for (int a = 0; a < FAILING_POINT_COUNT; ++a) {
        // Either half may be zero, as in 0000:0001, but not both: 0:0 means no location.
        EXPECT_FALSE(LOCATIONS[size_t(a)].segment == 0 && LOCATIONS[size_t(a)].offset == 0) << a;
        for (int b = a + 1; b < FAILING_POINT_COUNT; ++b) EXPECT_NE(LOCATIONS[size_t(a)], LOCATIONS[size_t(b)]) << a << " " << b;
    }
}

}  // namespace
}  // namespace solver
