#pragma once
// Whether a test is valid: its bytes in the strict form (input_syntax.h) within the
// bounds, and a test that the solver answers. The solver's part runs in-process
// through the solver's own library, once under each arithmetic mode of the variable
// 87; both must end in an answer, the same bytes, and the searches of the run may
// pass at most --max-candidates candidates.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "in_process_run.h"
#include "validate/input_bounds.h"
#include "validate/input_syntax.h"

namespace organiser {

struct verdict {
    bool valid;
    std::string reason;   // one line, without a line end, when the test is not valid
    std::string answer;   // the solver's answer bytes (CR LF), when it is
    uint64_t candidates;  // that its searches pass
};

// A validation in progress, fed as the bytes arrive.
struct validation {
    test_bounds bounds;
    test_reading reading;
    std::optional<test_fault> fault;  // the first, after which nothing more is read
};

// Reads the bytes; false once a fault is found, when more bytes would change nothing.
bool feed_validation(validation& v, std::string_view bytes);
// The end of the input: the verdict, with the solver's runs when the bytes are valid.
verdict finish_validation(validation& v);

verdict validate_test(std::string_view bytes, const test_bounds& bounds);

// The solver's report of a run that ended in a run-time error, as it would write it
// without its CR LF, and its cause in words: "Runtime error 200 at 0002:003A. (x below
// 1: no divisor candidate, division by zero)".
std::string solver_report(const solver::in_process_outcome& o);

}  // namespace organiser
