#pragma once
// The size of a long generated test: its full count of cases of one kind, scaled to
// SOLVER_TEST_SCALE percent (100 natively, less under an emulator), but never below
// one case, so that every kind of case still runs.

#include <cstdint>

namespace solver::testing {

inline constexpr uint64_t scaled(uint64_t full_count) {
    const uint64_t n = full_count * SOLVER_TEST_SCALE / 100;
    return n > 0 ? n : 1;
}

}  // namespace solver::testing
