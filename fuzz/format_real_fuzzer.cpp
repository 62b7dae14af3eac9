// format_real on any 80-bit bit pattern and any digit count: it never fails, never
// writes past its 56 bytes (asserted as it writes), and gives back the caller's flags
// exactly, here a pending invalid operation, which neither it nor the reader reads.
//
// And the round trip of the values the solver formats, doubles widened to the working
// format: with digit count 0, the text read back by the solver's own reader formats to
// the same text, so the whole number shown is the one it reads as. Each input gives
// one such value, its own narrowed to a double (itself, when it is a double). The
// round trip does not hold for every 80-bit value: the 18 digits of one with more
// significant bits may read back a few units in the last place away, on a value that
// rounds the other way at the last digit shown (seed12: -999997824699999715e18 reads
// back two units higher, and that formats as ...716e18).
//
// Input: 10 bytes of the value (little-endian, as the unit stores it), 2 bytes of
// the digit count.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "format_real.h"
#include "fp_env.h"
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

    const double narrowed = masked_conversion([&] { return ext_to_double(value); });
    if (std::isfinite(narrowed)) {
        const real_text whole = format_real(ext_from_double(narrowed), 0);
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
