// format_real on any 80-bit bit pattern and any digit count: it never fails, never
// writes past its 56 bytes (asserted as it writes), leaves no exception flag raised;
// and for a finite value with digit count 0, the text read back by the solver's own
// reader formats to the same text: the whole number it shows is the one it reads as.
//
// Input: 10 bytes of the value (little-endian, as the unit stores it), 2 bytes of
// the digit count.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "format_real.h"
#include "text_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace solver;
    if (size < 12) return 0;
    ext_init();
    ext80_bits bits{};
    std::memcpy(&bits.significand, data, 8);
    std::memcpy(&bits.sign_exponent, data + 8, 2);
    int16_t digits;
    std::memcpy(&digits, data + 10, 2);

    const ext80 value = ext_from_bits(bits);
    const real_text text = format_real(value, digits);
    if (text.length < 1 || text.length > REAL_TEXT_MAX || ext_flags() != 0) std::abort();

    const uint16_t exponent_field = bits.sign_exponent & 0x7FFF;
    const bool finite = exponent_field != 0x7FFF && (exponent_field == 0 || bits.significand >> 63);
    if (finite) {
        const real_text whole = format_real(value, 0);
        // The exponent form starts with a blank, which the reader skips.
        const int skip = whole.bytes[0] == ' ' ? 1 : 0;
        ext80 back;
        int used;
        if (!convert_real(reinterpret_cast<const uint8_t*>(whole.bytes + skip), whole.length - skip, back, used) ||
            used != whole.length - skip)
            std::abort();
        const real_text again = format_real(back, 0);
        if (again.length != whole.length || std::memcmp(again.bytes, whole.bytes, size_t(whole.length)) != 0)
            std::abort();
    }
    return 0;
}
