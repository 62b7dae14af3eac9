#pragma once
// The optional bounds of a valid test, given as flags to the validator and to the
// generator alike (a judging system passes a test group's validator flags as extra
// arguments):
//
//   --x-min V, --x-max V   x at least V, at most V, compared exactly as decimals
//   --n-min N, --n-max N   n as written, at least N, at most N
//   --integer              x without a point
//   --max-candidates C     the test's searches pass at most C candidates in all
//   --crlf                 the line ends in CR LF instead of LF
//
// A value may also follow its flag after an equals sign (--x-min=2).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "validate/decimal.h"

namespace organiser {

struct test_bounds {
    std::optional<decimal> x_min, x_max;
    std::optional<int64_t> n_min, n_max;
    bool integer = false;
    bool crlf = false;
    std::optional<uint64_t> max_candidates;
};

// The lines of a usage text that describe the bound flags, and --crlf, the form of
// the line end (which packages do not take: their tests end in LF).
extern const char* const BOUND_FLAGS_USAGE;
extern const char* const CRLF_FLAG_USAGE;

enum class flag_taken : uint8_t { no, yes, bad };

// Takes the bound flag at args[i], and its value, advancing i past what it used: yes;
// no when args[i] is no bound flag (i unchanged); bad with the reason in `error` when
// it is one but its value is missing or malformed.
flag_taken take_bound_flag(const std::vector<std::string>& args, size_t& i, test_bounds& bounds, std::string& error);

// Empty, or why no test can meet the bounds (--x-min above --x-max, say).
std::string contradiction_in(const test_bounds& bounds);

// The bounds as the flags that give them, "--x-min 100 --integer", in one order; empty
// for none. --crlf, the form of the line end, is no bound and is left out.
std::string bound_flags_text(const test_bounds& bounds);

}  // namespace organiser
