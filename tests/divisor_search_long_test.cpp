// The heaviest searches in full, against the literal search: some 5 * 10^8 candidates
// each, about two minutes in all, so built only with SOLVER_LONG_TESTS=ON.

#include <gtest/gtest.h>

#include <vector>

#include "divisor_kernel.h"
#include "divisor_kernels.h"
#include "divisor_search.h"
#include "fault_capture.h"

namespace solver {
namespace {

using testing::all_kernels;
using testing::capture;

class DivisorSearchLong : public testing::working_settings {};

// 2^60 - 14208 fails where the quotient reaches 2^31, at 2^29 - 1, after 5.4 * 10^8
// candidates; 786027904 * 1466769151 ends at 786027904 after 2.9 * 10^8.
const double HEAVY[] = {1152921504606832768.0, 1152921481412389504.0};

TEST_F(DivisorSearchLong, HeavySearchesEndWhereTheLiteralSearchEnds) {
    for (const arithmetic_mode mode : {arithmetic_mode::unit, arithmetic_mode::emulator}) {
        set_arithmetic_mode(mode);
        for (const double x : HEAVY) {
            const auto fast = capture([&] { return divisor_search(x); });
            const auto literal = capture([&] { return literal_divisor_search(x); });
            ASSERT_EQ(fast.value, literal.value) << x;
            ASSERT_EQ(fast.fault.has_value(), literal.fault.has_value()) << x;
            if (fast.fault) {
                EXPECT_EQ(fast.fault->error, literal.fault->error) << x;
                EXPECT_EQ(fast.fault->where, literal.fault->where) << x;
            }
        }
    }
}

// Every kernel over the whole window of each heavy search, the stepping ones against
// the division ones.
TEST_F(DivisorSearchLong, KernelsAgreeOverTheHeavyWindows) {
    const std::vector<divisor_kernel> kernels = all_kernels();
    for (const double x : HEAVY) {
        const auto k = uint64_t(x);
        const int64_t hi = search_start(ext_from_double(x));
        const int64_t lo = lowest_kernel_candidate(k);
        const int64_t expected = first_divisor_scalar(k, hi, lo);
        for (const divisor_kernel kernel : kernels) EXPECT_EQ(kernel(k, hi, lo), expected) << x;
    }
}

}  // namespace
}  // namespace solver
