// The validator on any bytes, with bounds chosen by the input: it ends in a verdict
// (the validator's status 42 or 43), never a crash; an invalid test has a one-line
// reason and a valid one the solver's answer; and the bytes read in pieces of any
// size meet the same first fault as all at once.
//
// Input: one byte of flags (bit 0 --integer, 1 --crlf, 2 --x-min -10, 3 --x-max
// 1000000.5, else 2^40; 4 --n-min -5, 5 --n-max 100), one byte of piece size (mod 16,
// plus 1), then the test's bytes. --max-candidates 10000, checked after each
// application, and x below 2^40, whose first search passes at most 2^20 candidates,
// keep every run of the solver short.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "validate/validation.h"

namespace {

using namespace organiser;

// The first fault of the reading alone, the bytes fed `piece` at a time.
std::optional<test_fault> reading_fault(std::string_view bytes, size_t piece, const test_bounds& bounds) {
    validation v{bounds, {}, std::nullopt};
    for (size_t at = 0; at < bytes.size() && feed_validation(v, bytes.substr(at, piece));) at += piece;
    if (!v.fault) v.fault = read_test_end(v.reading, bounds);
    return v.fault;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    test_bounds bounds;
    bounds.integer = data[0] & 1;
    bounds.crlf = data[0] & 2;
    if (data[0] & 4) bounds.x_min = decimal{true, "10", ""};
    bounds.x_max = data[0] & 8 ? decimal{false, "1000000", "5"} : decimal{false, "1099511627776", ""};
    if (data[0] & 16) bounds.n_min = -5;
    if (data[0] & 32) bounds.n_max = 100;
    bounds.max_candidates = 10000;
    const size_t piece = data[1] % 16 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 2), size - 2);

    const verdict whole = validate_test(bytes, bounds);
    if (whole.valid != whole.reason.empty() || whole.reason.find('\n') != std::string::npos) std::abort();
    if (whole.valid && (whole.answer.size() < 5 || whole.answer.substr(whole.answer.size() - 2) != "\r\n")) std::abort();
    // A valid test is exactly x, a blank, n and the line end.
    if (whole.valid && bytes.back() != '\n') std::abort();

    const std::optional<test_fault> at_once = reading_fault(bytes, bytes.size() + 1, bounds);
    const std::optional<test_fault> in_pieces = reading_fault(bytes, piece, bounds);
    if (at_once.has_value() != in_pieces.has_value()) std::abort();
    if (at_once && fault_text(*at_once) != fault_text(*in_pieces)) std::abort();
    if (at_once && fault_text(*at_once) != whole.reason) std::abort();
    return 0;
}
