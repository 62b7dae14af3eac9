// The in-process run against the solver program: on the same bytes, in the same
// arithmetic mode, the same answer bytes, or the same report and exit status; and the
// library's global state given back as it was.

#include <gtest/gtest.h>

#include <string>

#include "divisor_search.h"
#include "ext80.h"
#include "in_process_run.h"
#include "main_flow.h"
#include "memory_input.h"
#include "run_program.h"
#include "termination.h"
#include "text_io.h"

namespace solver {
namespace {

using testing::run_options;
using testing::run_program;
using testing::run_result;

// What the solver program writes and how it ends, as the in-process run tells it.
run_result as_process(const in_process_outcome& o) {
    run_result r;
    if (o.end == in_process_end::answer) {
        r.output = o.answer;
        r.exit_status = 0;
    } else {
        const auto report = run_error_report(o.error, o.where);
        r.output.assign(report.data(), report.size());
        r.exit_status = o.error % 256;
    }
    return r;
}

TEST(InProcessRun, TheSameBytesAndStatusAsTheSolverProgram) {
    const std::string inputs[] = {
        "12 3\r\n", "12 3\n", "6 0", "6 -5\n", "6 70000\n", "6 100000\n", "8 27\n",
        "2.5 0\n", "6.00001 1\n", "-4 0\n", "", "6", "   \r\n", "\x1A" "6 1",
        "0.5 1\n", "0 1\n", "-4 1\n", "1e400 3\n", "abc 3\n", "6 2147483648\n", "1e4933 1\n",
        "2147483659 1\n", "4294967318 1\n", "4611686018427387904 1\n", "1e19 1\n",
        "273669164416 1\n",  // 128 * 2039 * 1048573: a search of 262142 candidates that answers
        "2470328229206232721e-342 1\n", std::string(70, '1') + " 1\n", "6 1\n" + std::string(300, '9'),
    };
    for (const arithmetic_mode mode : {arithmetic_mode::unit, arithmetic_mode::emulator}) {
        run_options o;
        o.environment = {mode == arithmetic_mode::unit ? "87=Y" : "87=N"};
        for (const std::string& input : inputs) {
            o.input_bytes = input;
            const run_result process = run_program(SOLVER_PATH, o);
            const run_result in_process = as_process(run_test_in_process(input, mode));
            EXPECT_EQ(in_process.output, process.output) << input << " " << o.environment[0];
            EXPECT_EQ(in_process.exit_status, process.exit_status) << input << " " << o.environment[0];
        }
    }
}

TEST(InProcessRun, CountsTheCandidatesAndStopsOverBudget) {
    // From 8 the 28th application fails in its one search, after 93151722 candidates
    // (its value has no divisor, so the search runs until a quotient reaches 2^31).
    const in_process_outcome whole = run_test_in_process("8 28\n", arithmetic_mode::unit);
    const in_process_outcome answered = run_test_in_process("8 27\n", arithmetic_mode::unit);
    EXPECT_EQ(whole.end, in_process_end::run_error);
    EXPECT_EQ(whole.candidates, answered.candidates + 93151722);

    EXPECT_EQ(run_test_in_process("8 27\n", arithmetic_mode::unit, answered.candidates).end, in_process_end::answer);
    const in_process_outcome stopped = run_test_in_process("8 27\n", arithmetic_mode::unit, answered.candidates - 1);
    EXPECT_EQ(stopped.end, in_process_end::over_budget);
    EXPECT_EQ(stopped.answer, "");
    EXPECT_EQ(run_test_in_process("6 0\n", arithmetic_mode::unit, 0).candidates, 0u);
}

// The steps with the applications after a fixed point counted instead of made, against
// the steps that make them all: the same end, answer bytes and count of candidates,
// with and without a budget, one that the whole run just fits and ones that stop it
// before, at or after the fixed point is reached.
TEST(InProcessRun, RepeatedFixedPointsEndAsAppliedOnes) {
    const char* const inputs[] = {"27 1000\n", "4 32767\n", "285311670611 3000\n", "3125 301\n",
                                  "1 32767\n", "12 3\n",    "8 5\n",              "9 20\n"};
    const auto hand_over = [](void* context, const uint8_t* bytes, size_t size) {
        static_cast<std::string*>(context)->append(reinterpret_cast<const char*>(bytes), size);
        return 0;
    };
    struct steps_outcome {
        steps_end end;
        std::string written;
        uint64_t candidates;
        bool operator==(const steps_outcome&) const = default;
    };
    const auto steps = [&](const char* input, uint64_t budget, fixed_points mode) {
        testing::memory_source source{input};
        input_stream in = testing::stream_over(source);
        std::string written;
        output_stream out = output_stream_on(hand_over, &written, false);
        candidates_passed = 0;
        const steps_end end = run_test_steps(in, out, budget, mode);
        flush_output(out);
        return steps_outcome{end, written, candidates_passed};
    };
    ext_init();
    for (const char* input : inputs) {
        const uint64_t total = steps(input, NO_CANDIDATE_BUDGET, fixed_points::applied).candidates;
        for (const uint64_t budget : {NO_CANDIDATE_BUDGET, total, total - 1, total / 2, total / 3 + 1, uint64_t{0}})
            ASSERT_EQ(steps(input, budget, fixed_points::repeated), steps(input, budget, fixed_points::applied))
                << input << " budget " << budget;
    }
    candidates_passed = 0;
}

TEST(InProcessRun, GivesTheGlobalStateBack) {
    // A caller in the midst of its own work: a failed write pending, the emulator's
    // rules, a flag raised, a count of candidates, and (on the x87 unit) a control
    // word with a 53-bit precision, under which 8 27 would come out otherwise.
    pending_io_error = 5;
    set_arithmetic_mode(arithmetic_mode::emulator);
    ext_init();
    ext_raise(EXT_OVERFLOW);
#if !SOLVER_SOFT_FLOAT
    const uint16_t double_precision = 0x027F;
    asm volatile("fldcw %0" : : "m"(double_precision));
#endif
    candidates_passed = 12345;
    const ext_settings before = ext_save_settings();

    for (const char* input : {"8 27\n", "0 1\n", "abc\n"}) {
        const in_process_outcome o = run_test_in_process(input, arithmetic_mode::unit);
        if (std::string(input) == "8 27\n") {
            EXPECT_EQ(o.answer, "9523075842834432\r\n");
        } else if (std::string(input) == "0 1\n") {
            EXPECT_EQ(o.error, 207) << "the unit's rules, not the caller's";
        }
        EXPECT_EQ(pending_io_error, 5) << input;
        EXPECT_EQ(arithmetic_mode_in_force(), arithmetic_mode::emulator) << input;
        const ext_settings after = ext_save_settings();
        EXPECT_EQ(after.flags, before.flags) << input;
#if !SOLVER_SOFT_FLOAT
        EXPECT_EQ(after.control, double_precision) << input;
#endif
        EXPECT_EQ(candidates_passed, 12345u) << input;
    }
    pending_io_error = 0;
    set_arithmetic_mode(arithmetic_mode::unit);
    ext_init();
    candidates_passed = 0;
}

}  // namespace
}  // namespace solver
