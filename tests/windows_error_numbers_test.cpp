// The Windows build's error numbers of failed reads and writes, from the system's
// error codes: the device faults' range at its edges, and the codes that stand for
// themselves. A pure rule, tested in every build.

#include "windows_error_numbers.h"

#include <gtest/gtest.h>

namespace solver {
namespace {

TEST(WindowsErrorNumbers, DeviceFaultsAreTheirFaultCodePlus150) {
    const struct { unsigned long code; uint16_t number; } cases[] = {
        {18, 18},        // ERROR_NO_MORE_FILES, just below the range
        {19, 150},       // ERROR_WRITE_PROTECT: fault code 0
        {21, 152},       // ERROR_NOT_READY: fault code 2
        {29, 160},       // ERROR_WRITE_FAULT
        {30, 161},       // ERROR_READ_FAULT
        {31, 162},       // ERROR_GEN_FAILURE: fault code 12, the last
        {32, 32},        // ERROR_SHARING_VIOLATION, just above
        {5, 5},          // ERROR_ACCESS_DENIED
        {6, 6},          // ERROR_INVALID_HANDLE
        {112, 112},      // ERROR_DISK_FULL
        {232, 232},      // ERROR_NO_DATA: a pipe whose reader has gone
        {1117, 1117},    // ERROR_IO_DEVICE
        {65535, 65535},  // the last code that fits
        {0, 1117},       // no code: never read as no failure
        {65536, 1117},   // beyond 16 bits: never cut to a wrong number
    };
    for (const auto& c : cases) EXPECT_EQ(windows_error_number(c.code), c.number) << c.code;
}

}  // namespace
}  // namespace solver
