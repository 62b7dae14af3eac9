// The task's computation as a plain program would make it: long double arithmetic
// (the x87's 80-bit format with g++ on x86), the literal descent from the square root
// with the same tolerance, the product rule, and none of the solver's trap checks,
// readers or writers. The yardstick of the process benchmarks: a quotient or start
// candidate out of the 32-bit range, or a zero candidate, ends it with status 207.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const long double TOLERANCE = 0.00005L;

int32_t truncated(long double v) {
    if (!(v > -2147483649.0L && v < 2147483648.0L)) std::exit(207);
    return static_cast<int32_t>(v);
}

double derive(double x) {
    int32_t i = truncated(std::sqrt(static_cast<long double>(x)));
    for (;; --i) {
        if (i == 0) std::exit(207);
        const int32_t t = truncated(x / static_cast<long double>(i));
        if (std::fabs(x - static_cast<long double>(t) * i) <= TOLERANCE || i < 2) break;
    }
    if (i < 2) return 1.0;
    const double a = i;
    const double q = static_cast<double>(std::nearbyint(x / static_cast<long double>(i)));
    const long double p1 = static_cast<long double>(derive(q)) * a;
    return static_cast<double>(p1 + static_cast<long double>(derive(a)) * q);
}

}  // namespace

int main() {
    double x = 0;
    long n = 0;
    if (std::scanf("%lf %ld", &x, &n) != 2) return 106;
    const auto steps = static_cast<int16_t>(static_cast<uint16_t>(n));
    for (int16_t step = 0; step < steps; ++step) x = derive(x);
    std::printf("%3.0f\r\n", x);
    return 0;
}
