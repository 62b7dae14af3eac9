// The count of candidates that the searches pass: start less the candidate the search
// ends at, plus one, the same for the literal and the fast search, also when the
// search ends in a trap.

#include <gtest/gtest.h>

#include "divisor_search.h"
#include "fault_capture.h"

namespace solver {
namespace {

using testing::capture;

class CandidateCount : public testing::working_settings {};

struct count_case {
    double x;
    uint64_t unit, emulator;  // the count under each mode's rules
};

// floor(sqrt(x)) - d + 1, d the candidate the search ends at.
const count_case COUNT_CASES[] = {
    {49, 1, 1},                       // 7 divides at once
    {12, 3 - 3 + 1, 1},               // start 3 divides 12
    {2147483647, 46340, 46340},       // a prime below 2^31: down to 1
    {2147483659.0, 46340, 46340},     // a prime above 2^31: traps at i = 1
    {4294967318.0, 65535, 65535},     // 2 * 2147483659: traps at i = 2, 65536 - 2 + 1
    {273669164416.0, 262142, 262142},  // 128 * 2039 * 1048573: from 523133 down to 128 * 2039
    {6.00001, 1, 1},                  // whole enough: 2 divides; start 2
    {5.99999, 2, 2},                  // no divisor: 2, then 1
    // 2^20 + 1/2: beyond the tolerance, the fast search runs to lo - 1 = 1 at once
    {1048576.5, 1024, 1024},
    {0.5, 1, 1},                      // start 0: its division traps
    {0, 1, 1},
    {4611686018427387904.0, 1, 0},    // 2^62: the start does not fit 32 bits
};

TEST_F(CandidateCount, BothSearchesCountStartLessEndPlusOne) {
    for (const arithmetic_mode mode : {arithmetic_mode::unit, arithmetic_mode::emulator}) {
        set_arithmetic_mode(mode);
        for (const count_case& c : COUNT_CASES) {
            const uint64_t expected = mode == arithmetic_mode::unit ? c.unit : c.emulator;
            for (const bool fast : {false, true}) {
                candidates_passed = 7;  // a sum carried over from earlier searches
                capture([&] { return fast ? divisor_search(c.x) : literal_divisor_search(c.x); });
                EXPECT_EQ(candidates_passed - 7, expected) << c.x << (fast ? " fast" : " literal");
                ext_clear_flags();
            }
        }
    }
}

}  // namespace
}  // namespace solver
