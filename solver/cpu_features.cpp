#include "cpu_features.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace solver {

namespace {

#if defined(__x86_64__) || defined(__i386__)

// The register state that the system saves for a program (XCR0), from XGETBV, which
// exists when CPUID says OSXSAVE.
unsigned long long enabled_register_state() {
    unsigned low, high;
    __asm__("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
    return (static_cast<unsigned long long>(high) << 32) | low;
}

// Three CPUID leaves and one XGETBV: leaf 0 for the highest leaf, leaf 1 for FMA
// (ECX bit 12), OSXSAVE (bit 27) and AVX (bit 28), leaf 7 for AVX2 (EBX bit 5) and
// AVX-512 F (EBX bit 16); XCR0 bits 1 and 2 for the XMM and YMM state, bits 5 to 7
// for the mask and ZMM state.
cpu_features read_features() {
    cpu_features f;
    unsigned eax, ebx, ecx, edx;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx) == 0 || eax < 7) return f;
    __cpuid(1, eax, ebx, ecx, edx);
    const bool fma = ecx >> 12 & 1, osxsave = ecx >> 27 & 1, avx = ecx >> 28 & 1;
    if (!osxsave || !avx) return f;
    const unsigned long long state = enabled_register_state();
    const bool ymm_state = (state & 0x6) == 0x6, zmm_state = (state & 0xE6) == 0xE6;
    __cpuid_count(7, 0, eax, ebx, ecx, edx);
    const bool avx2 = ebx >> 5 & 1, avx512f = ebx >> 16 & 1;
    f.avx2_fma = ymm_state && avx2 && fma;
    f.avx512f = zmm_state && f.avx2_fma && avx512f;
    return f;
}

#else

cpu_features read_features() { return {}; }

#endif

}  // namespace

const cpu_features& processor_features() {
    static const cpu_features features = read_features();
    return features;
}

}  // namespace solver
