#pragma once
// The wide scans of the checker's reading, over bytes already in memory: how many
// bytes at the start of a block are decimal digits, and how many are digits equal in
// two blocks. They look at every byte they count and at most one byte more, so a
// number ends exactly where its first non-digit stands.
//
// The one home of the checker's platform-specific code: on x86-64, 16 bytes at a time
// with SSE2, which every x86-64 processor has; elsewhere eight bytes at a time in a
// 64-bit word (the portable versions, also built on x86-64, where the tests hold the
// two against each other and against a byte loop).

#include <cstddef>

namespace checker {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The number of leading bytes of p[0, n) that are digits '0' to '9'.
std::size_t leading_digits(const char* p, std::size_t n);

// The number of leading positions i < n at which a[i] == b[i] and a[i] is a digit.
std::size_t common_leading_digits(const char* a, const char* b, std::size_t n);

std::size_t leading_digits_portable(const char* p, std::size_t n);
std::size_t common_leading_digits_portable(const char* a, const char* b, std::size_t n);

}  // namespace checker
