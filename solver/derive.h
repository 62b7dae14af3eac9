#pragma once
// The derivative function: for the first candidate i >= 2 of the divisor search,
// x = i * q gives derive(x) = derive(q) * i + derive(i) * q; without one the result
// is 1. Failures throw run_fault (a trapped floating-point exception, or the stack).

#include <cstdint>

namespace solver {

// derive as entered with `stack_free` bytes of the stack still free, which the
// caller's frame decides; each recursive call passes its own figure down. Each call
// from outside is one application: a value that recurs in its recursion is derived
// once, and its candidates are counted again (derive.cpp).
double derive(double x, uint16_t stack_free);

}  // namespace solver
