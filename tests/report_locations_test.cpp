// Every failing point of the solver and the location pair that its run-time error
// report names. The pairs are fixed: scripts and judges' notes quote them, so each is
// written out here as the report shows it, and a scenario reaches each point, end to
// end through the built solver wherever an input does, with its error number and its
// report in both arithmetic modes.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "code_locations.h"
#include "derive.h"
#include "fault_capture.h"
#include "platform_expectations.h"
#include "run_program.h"
#include "termination.h"

namespace solver {
namespace {

using testing::run_options;
using testing::run_program;
using testing::stdin_kind;
using testing::stdout_kind;

// The pair of each point as the report writes it, in the table's order. A point that
// no run can reach says why instead of naming a scenario below.
struct fixed_location {
    failing_point point;
    const char* pair;
    const char* unreached = nullptr;
};

const fixed_location FIXED_LOCATIONS[] = {
    {failing_point::main_stack_check, "0001:0012",
     "the main flow is entered with the whole stack free and keeps 2 bytes of it"},
    {failing_point::narrow_x, "0001:0031"},
    {failing_point::check_input, "0001:0048"},
    {failing_point::check_output, "0001:00A6"},
    {failing_point::final_hand_over, "0001:00B4"},
    {failing_point::derive_stack_check, "0002:000E"},
    {failing_point::derive_sqrt, "0002:0022"},
    {failing_point::derive_start_truncation, "0002:002F"},
    {failing_point::derive_load_candidate, "0002:0036"},
    {failing_point::derive_divide, "0002:003A"},
    {failing_point::derive_quotient_truncation, "0002:0047"},
    {failing_point::derive_load_quotient, "0002:004E"},
    {failing_point::derive_remainder, "0002:005C",
     "the load of the quotient before it has trapped every pending flag (code_locations.h)"},
    {failing_point::derive_round_cofactor, "0002:0095",
     "the co-divisor's quotient lies within the tolerance of a truncated one (derive.cpp)"},
    {failing_point::derive_first_product, "0002:00B3",
     "a product of two doubles stays far inside the 80-bit range"},
    {failing_point::derive_second_product, "0002:00CD",
     "a product of two doubles stays far inside the 80-bit range"},
    {failing_point::derive_sum, "0002:00D1", "a sum of two such products stays inside it too"},
    {failing_point::derive_store_result, "0002:00D5",
     "the function's value for an argument below 2^62 is far below the double range"},
};

const fixed_location& fixed(failing_point p) { return FIXED_LOCATIONS[static_cast<int>(p)]; }

std::string expected_report(uint16_t error, failing_point where) {
    char text[40];
    std::snprintf(text, sizeof text, "Runtime error %03d at %s.\r\n", error % 256, fixed(where).pair);
    return text;
}

TEST(ReportLocations, EachFailingPointHasItsFixedPair) {
    ASSERT_EQ(std::size(FIXED_LOCATIONS), size_t(FAILING_POINT_COUNT));
    for (int p = 0; p < FAILING_POINT_COUNT; ++p) {
        const fixed_location& f = FIXED_LOCATIONS[p];
        ASSERT_EQ(static_cast<int>(f.point), p) << "the table above follows code_locations.h's order";
        char shown[10];
        const code_location where = location_of(f.point);
        std::snprintf(shown, sizeof shown, "%04X:%04X", where.segment, where.offset);
        EXPECT_STREQ(shown, f.pair) << "failing point " << p;
    }
}

// How a run ended: what it wrote to standard output and its exit status; or why the
// scenario cannot run here.
struct ending {
    std::string output;
    int status = -1;
    const char* skipped = nullptr;
};

struct expected_ending {
    uint16_t error;
    failing_point where;
};

struct located_scenario {
    const char* name;
    std::function<ending(bool emulator)> run;
    std::optional<expected_ending> unit, emulator;  // none: a normal end
};

// The built solver (or another build of its main and library), its environment that
// of the mode.
std::function<ending(bool)> solving(run_options o, std::string program = SOLVER_PATH) {
    return [o, program](bool emulator) {
        run_options with_mode = o;
        if (emulator) with_mode.environment.push_back("87=N");
        const auto r = run_program(program, with_mode);
        return ending{r.output, r.exit_status};
    };
}

std::function<ending(bool)> solving(std::string input) {
    run_options o;
    o.input_bytes = std::move(input);
    return solving(o);
}

std::function<ending(bool)> solving(stdin_kind input, std::string path = {}) {
    run_options o;
    o.input = input;
    o.input_path = std::move(path);
    return solving(o);
}

// The solver, linked dynamically, on a standard output whose first write fails with
// EIO and whose later writes succeed: a terminal, where the line's own write fails
// and check_io stops the run, or a pipe, where the final hand-over fails.
std::function<ending(bool)> solving_with_first_write_failing(stdout_kind output, std::string input) {
#ifdef FIRST_WRITE_FAILS_PATH
    run_options o;
    o.input_bytes = std::move(input);
    o.output = output;
    o.environment = {"LD_PRELOAD=" FIRST_WRITE_FAILS_PATH};
#if SOLVER_SANITIZED
    o.environment.push_back("ASAN_OPTIONS=verify_asan_link_order=0");  // the shim comes before its runtime
#endif
    return solving(o, SOLVER_PRELOADABLE_PATH);
#else
    (void)output;
    (void)input;
    return [](bool) {
        return ending{{}, -1, "a statically linked program loads no preloaded library"};
    };
#endif
}

// The termination driver's normal stop whose hand-over fails once.
std::function<ending(bool)> stopping_with_first_write_failing(std::string text) {
    return [text](bool emulator) {
        run_options o;
        o.arguments = {"first-write-fails", text};
        if (emulator) o.environment.push_back("87=N");
        const auto r = run_program(TERMINATION_DRIVER_PATH, o);
        return ending{r.output, r.exit_status};
    };
}

// A computation of the solver's library, its fault reported as the solver reports it.
std::function<ending(bool)> in_process(double (*computation)()) {
    return [computation](bool emulator) {
        ext_init();
        set_arithmetic_mode(emulator ? arithmetic_mode::emulator : arithmetic_mode::unit);
        const auto r = testing::capture(computation);
        set_arithmetic_mode(arithmetic_mode::unit);
        ext_clear_flags();
        if (!r.fault) return ending{"a value", 0};
        const auto report = run_error_report(r.fault->error, location_of(r.fault->where));
        return ending{std::string(report.data(), report.size()), r.fault->error % 256};
    };
}

using fp = failing_point;

std::optional<expected_ending> fault(uint16_t error, failing_point where) { return expected_ending{error, where}; }

const located_scenario SCENARIOS[] = {
    {"x beyond the double range", solving("1e400 3\r\n"), fault(205, fp::narrow_x), fault(205, fp::narrow_x)},
    {"a malformed x", solving("abc 3\r\n"), fault(106, fp::check_input), fault(106, fp::check_input)},
    {"n beyond 32 bits", solving("6 2147483648\r\n"), fault(106, fp::check_input), fault(106, fp::check_input)},
    {"standard input a directory", solving(stdin_kind::path, "/"), fault(testing::READ_OF_A_DIRECTORY, fp::check_input),
     fault(testing::READ_OF_A_DIRECTORY, fp::check_input)},
    {"standard input closed", solving(stdin_kind::closed), fault(testing::STREAM_NOT_OPEN, fp::check_input),
     fault(testing::STREAM_NOT_OPEN, fp::check_input)},
    // 770 - (32 + 512) = 226 bytes left: enough under the unit's stack limit (0), too
    // few under the emulator's (230). 3 has no divisor, so derive calls nothing more.
    {"derive entered with 770 bytes free", in_process([] { return derive(3, 770); }), std::nullopt,
     fault(202, fp::derive_stack_check)},
    {"derive entered with 540 bytes free", in_process([] { return derive(4, 540); }),
     fault(202, fp::derive_stack_check), fault(202, fp::derive_stack_check)},
    // The line's write fails at once on a terminal: check_io after the output statement.
    {"a terminal whose first write fails", solving_with_first_write_failing(stdout_kind::pseudo_terminal, "12 3\r\n"),
     fault(5, fp::check_output), fault(5, fp::check_output)},
    // On a pipe the line goes out at the stop: the hand-over's own location, never
    // check_io's, though the report after it gets through.
    {"a pipe whose first write fails", solving_with_first_write_failing(stdout_kind::pipe, "12 3\r\n"),
     fault(5, fp::final_hand_over), fault(5, fp::final_hand_over)},
    {"the termination driver's hand-over failing once", stopping_with_first_write_failing(" 80\r\n"),
     fault(5, fp::final_hand_over), fault(5, fp::final_hand_over)},
    {"a negative x", solving("-4 1\r\n"), fault(207, fp::derive_sqrt), fault(207, fp::derive_sqrt)},
    {"x = 2^62: the start candidate does not fit", solving("4611686018427387904 1\r\n"),
     fault(207, fp::derive_load_candidate), fault(205, fp::derive_start_truncation)},
    {"x = 1e19", solving("1e19 1\r\n"), fault(207, fp::derive_load_candidate), fault(205, fp::derive_start_truncation)},
    {"x between 0 and 1", solving("0.5 1\r\n"), fault(200, fp::derive_divide), fault(200, fp::derive_divide)},
    {"x = 0: 0 / 0", solving("0 1\r\n"), fault(207, fp::derive_divide), fault(200, fp::derive_divide)},
    {"a prime above 2^31", solving("2147483659 1\r\n"), fault(207, fp::derive_load_quotient),
     fault(205, fp::derive_quotient_truncation)},
    // Twice that prime: the fast search's window ends at 3, and the literal test of 2,
    // where the quotient reaches 2^31, traps.
    {"2 * 2147483659", solving("4294967318 1\r\n"), fault(207, fp::derive_load_quotient),
     fault(205, fp::derive_quotient_truncation)},
    {"the twenty-eighth step from 8", solving("8 28\r\n"), fault(207, fp::derive_load_quotient),
     fault(205, fp::derive_quotient_truncation)},
};

TEST(ReportLocations, EveryReachablePointEndsItsScenarioWithItsReport) {
    std::set<failing_point> reached;
    for (const located_scenario& s : SCENARIOS)
        for (const auto& e : {s.unit, s.emulator})
            if (e) reached.insert(e->where);
    for (const fixed_location& f : FIXED_LOCATIONS)
        EXPECT_EQ(reached.count(f.point), f.unreached ? 0u : 1u)
            << f.pair << (f.unreached ? " is listed as unreached: " : " has no scenario")
            << (f.unreached ? f.unreached : "");

    for (const located_scenario& s : SCENARIOS) {
        for (const bool emulator : {false, true}) {
            const std::optional<expected_ending>& e = emulator ? s.emulator : s.unit;
            const ending got = s.run(emulator);
            const std::string mode = emulator ? " (87=N)" : " (87 unset)";
            if (got.skipped) {
                std::printf("skipped: %s%s: %s\n", s.name, mode.c_str(), got.skipped);
                continue;
            }
            if (!e) {
                EXPECT_EQ(got.status, 0) << s.name << mode << ": " << got.output;
                continue;
            }
            EXPECT_EQ(got.output, expected_report(e->error, e->where)) << s.name << mode;
            EXPECT_EQ(got.status, e->error % 256) << s.name << mode;
        }
    }
}

}  // namespace
}  // namespace solver
