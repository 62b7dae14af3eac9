#pragma once
// The peak resident memory that a program reading a huge input may reach: a few MiB
// of its own; under the sanitizers their shadow memory counts as well, and under an
// emulator the emulator's own as the child's (qemu-user takes some 16 MiB, and the
// bound allows it twice that; Wine some 8, the bound half that again). And the size of
// such an input where it goes through a pipe.

#include <cstdint>

#include "emulator.h"

namespace solver::testing {

#if SOLVER_SANITIZED
inline constexpr long RSS_BOUND_KIB = 256 * 1024;
#elif SOLVER_TEST_SLOW_PIPES
inline constexpr long RSS_BOUND_KIB = (16 + 8) * 1024;
#elif SOLVER_TEST_EMULATED
inline constexpr long RSS_BOUND_KIB = (16 + 32) * 1024;
#else
inline constexpr long RSS_BOUND_KIB = 16 * 1024;
#endif

// As many bytes as asked where the programs run natively, fewer where each byte
// through a pipe costs more: a 64th under Wine, whose pipes carry some 2.5 MB/s (a
// gigabyte would take seven minutes); a 16th under qemu-user, which emulates every one
// of the solver's reads of 128 bytes; a half under the sanitizers, which check every
// byte that is read. A gigabyte so cut still exceeds the bound above when kept; a cut
// of less tests the reading of a long pipe, and leaves the bound to the native run.
constexpr uint64_t through_pipe(uint64_t bytes) {
    if (SOLVER_TEST_SLOW_PIPES) return bytes / 64;
    if (SOLVER_TEST_EMULATED) return bytes / 16;
#if SOLVER_SANITIZED
    return bytes / 2;
#else
    return bytes;
#endif
}

}  // namespace solver::testing
