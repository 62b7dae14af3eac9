// format_real on any 80-bit bit pattern and any digit count: it never fails, never
// writes past its 56 bytes (asserted as it writes), and gives back the caller's flags
// exactly, here a pending invalid operation, which neither it nor the reader reads;
// and for a finite value with digit count 0, the text read back by the solver's own
// reader formats to the same text: the whole number it shows is the one it reads as.
//
// Input: 10 bytes of the value (little-endian, as the unit stores it), 2 bytes of
// the digit count.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "ext80_layout.h"
#include "format_real.h"
#include "text_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace solver;
    if (size < 12) return 0;
    ext_init();
    // Little-endian whatever the host's byte order, so that a seed means the same
    // value everywhere.
    ext80_bits bits{};
    for (int k = 7; k >= 0; --k) bits.significand = bits.significand << 8 | data[k];
    bits.sign_exponent = uint16_t(data[9] << 8 | data[8]);
    const auto digits = int16_t(uint16_t(data[11] << 8 | data[10]));

    const ext80 value = ext_from_bits(bits);
    ext_raise(EXT_INVALID);  // as a truncation out of range leaves it
    const real_text text = format_real(value, digits);
    if (text.length < 1 || text.length > REAL_TEXT_MAX || ext_flags() != EXT_INVALID) std::abort();

    const ext80_class kind = classify(bits);
    if (kind == ext80_class::zero || kind == ext80_class::finite) {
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
    if (ext_flags() != EXT_INVALID) std::abort();
    return 0;
}
