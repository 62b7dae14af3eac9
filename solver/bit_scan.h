#pragma once
// Bit scans of 64-bit words, for the factoring and the software working format. C++20's
// std::countl_zero and std::countr_zero are made of these compilers' built-ins; the
// packages ship the solver as one file that judges compile at gnu++17, where <bit>
// has neither. Like the standard's, both give 64 for a zero word (the built-ins alone
// leave that undefined).

#include <cstdint>

namespace solver {

inline int leading_zeros64(uint64_t v) { return v ? __builtin_clzll(v) : 64; }
inline int trailing_zeros64(uint64_t v) { return v ? __builtin_ctzll(v) : 64; }

}  // namespace solver
