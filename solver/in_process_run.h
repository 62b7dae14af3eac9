#pragma once
// One test run inside the caller's process, through the solver's own steps: the same
// readers, the same derive and the same answer line as the solver program, on the
// test's bytes in memory, in the arithmetic mode the caller names. Organisers' tools
// (the input validator, the test generator) run many tests in one process with it.

#include <cstdint>
#include <string>
#include <string_view>

#include "arithmetic_mode.h"
#include "code_locations.h"
#include "main_flow.h"

namespace solver {

enum class in_process_end : uint8_t {
    answer,       // the solver answers: `answer` holds its bytes
    run_error,    // the solver stops with a run-time error: `error` and `where`
    over_budget,  // the searches passed more candidates than the budget allowed
};

struct in_process_outcome {
    in_process_end end;
    std::string answer;   // exactly what the solver writes to standard output, CR LF included
    uint16_t error;       // the error number; the solver's exit status is error mod 256
    code_location where;  // the location its report names
    uint64_t candidates;  // passed by the test's searches, up to where the run ended
};

// Runs the test that `input` holds as the solver would run it with standard input
// those bytes and the variable 87 choosing `mode`. The run stops early, after an
// application of derive, once the searches have passed more than `candidate_budget`
// candidates. It leaves the library's global state as it found it: pending_io_error,
// the arithmetic mode, the working format's settings and flags, candidates_passed.
in_process_outcome run_test_in_process(std::string_view input, arithmetic_mode mode,
                                       uint64_t candidate_budget = NO_CANDIDATE_BUDGET);

}  // namespace solver
