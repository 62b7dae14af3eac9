// The yardstick of the start-up benchmark: a statically linked program that writes
// one short line and ends, which is all a process start costs.
#include <cstdio>

int main() { std::puts(" 80"); }
