// The validator on any bytes, with bounds chosen by the input: it ends in a verdict
// (the validator's status 42 or 43), never a crash; an invalid test has a one-line
// reason and a valid one the solver's answer; and the bytes fed in pieces of any size
// get the same verdict as all at once.
//
// Input: one byte of flags (bit 0 --integer, 1 --crlf, 2 --x-min -10, 3 --x-max
// 1000000.5, 4 --n-min -5, 5 --n-max 100), one byte of piece size (mod 16, plus 1),
// then the test's bytes. --max-candidates 1000000 keeps every run short.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "validation.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace organiser;
    if (size < 2) return 0;
    test_bounds bounds;
    bounds.integer = data[0] & 1;
    bounds.crlf = data[0] & 2;
    if (data[0] & 4) bounds.x_min = decimal{true, "10", ""};
    if (data[0] & 8) bounds.x_max = decimal{false, "1000000", "5"};
    if (data[0] & 16) bounds.n_min = -5;
    if (data[0] & 32) bounds.n_max = 100;
    bounds.max_candidates = 1000000;
    const size_t piece = data[1] % 16 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    const verdict whole = validate_test(bytes, bounds);
    if (whole.valid != whole.reason.empty() || whole.reason.find('\n') != std::string::npos) std::abort();
    if (whole.valid && (whole.answer.size() < 5 || whole.answer.substr(whole.answer.size() - 2) != "\r\n")) std::abort();
    // A valid test is exactly x, a blank, n and the line end.
    if (whole.valid && bytes.back() != '\n') std::abort();

    validation v{bounds, {}, std::nullopt};
    for (size_t at = 0; at < bytes.size() && feed_validation(v, bytes.substr(at, piece));) at += piece;
    const verdict pieces = finish_validation(v);
    if (pieces.valid != whole.valid || pieces.reason != whole.reason || pieces.answer != whole.answer) std::abort();
    return 0;
}
