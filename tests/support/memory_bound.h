#pragma once
// The peak resident memory that a program reading a huge input may reach: a few MiB
// of its own; under the sanitizers their shadow memory counts as well, and under an
// emulator the emulator's own as the child's (qemu-user takes some 16 MiB; the bound
// allows it twice that).

#include "emulator.h"

namespace solver::testing {

#if SOLVER_SANITIZED
inline constexpr long RSS_BOUND_KIB = 256 * 1024;
#elif SOLVER_TEST_EMULATED
inline constexpr long RSS_BOUND_KIB = (16 + 32) * 1024;
#else
inline constexpr long RSS_BOUND_KIB = 16 * 1024;
#endif

}  // namespace solver::testing
