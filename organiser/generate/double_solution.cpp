// The task solved in 64-bit doubles (double_solution.h): reads x and n from standard
// input and writes the answer line. A step out of range gives a line without an
// integer and exit status 0, so that a judge sees a wrong answer, never a crash.

#include <cstdio>
#include <string>

#include "double_solution.h"

int main() {
    std::string test;
    char chunk[256];
    for (size_t n; test.size() < 4096 && (n = std::fread(chunk, 1, sizeof chunk, stdin)) > 0;) test.append(chunk, n);
    std::fputs(double_solution::answer_to(test).c_str(), stdout);
    return 0;
}
