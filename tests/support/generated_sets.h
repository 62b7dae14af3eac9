#pragma once
// The size of the sets that the generator's tests make: the default set of 40 tests,
// with the heaviest searches, where the tests run at full speed; where they run slow
// (under an emulator or the sanitizers), sets whose searches pass at most 5 million
// candidates, and end-to-end one test of each class.

#include <cstdint>

#include "emulator.h"

namespace solver::testing {

#if SOLVER_TEST_EMULATED || SOLVER_SANITIZED
inline constexpr bool SMALL_GENERATED_SETS = true;
#else
inline constexpr bool SMALL_GENERATED_SETS = false;
#endif
inline constexpr uint64_t SMALL_SET_CANDIDATES = 5000000;

}  // namespace solver::testing
