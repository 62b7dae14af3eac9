/*
 * Judges a test in two stages: the syntax reader takes the bytes as they come, and only a reading
 * without fault goes on to the solver. The solver then runs under the unit mode and, if that stays
 * within the budget, under the emulator mode, and the two outcomes are compared. feed_validation
 * may be called any number of times before the one call of finish_validation; they share the
 * reading and the first fault.
 */
#include "validate/validation.h"

#include "failing_point_words.h"
#include "in_process_run.h"
#include "termination.h"

namespace organiser {

namespace {

using solver::arithmetic_mode;
using solver::in_process_end;
using solver::in_process_outcome;

const char* mode_name(arithmetic_mode mode) { return mode == arithmetic_mode::unit ? "87=Y" : "87=N"; }

std::string answer_of(const in_process_outcome& o) {
    std::string text = "'";
    // The subtraction is unsigned, so the answer must hold at least its CR LF; callers ask only
    // for runs that ended in an answer.
    text.append(o.answer, 0, o.answer.size() - 2);  // without its CR LF
    return text + "'";
}

// What one mode does with the test, in words.
std::string ending(const in_process_outcome& o, arithmetic_mode mode) {
    return (o.end == in_process_end::answer ? "answers " + answer_of(o) : "ends with " + solver_report(o)) + " under " +
           mode_name(mode);
}

std::string over_budget(uint64_t budget, const in_process_outcome& o) {
    return "the test's searches pass more than --max-candidates " + std::to_string(budget) +
           " candidates (the run stopped at " + std::to_string(o.candidates) + ")";
}

verdict run_by_the_solver(const std::string& bytes, const test_bounds& bounds) {
    const uint64_t budget = bounds.max_candidates.value_or(solver::NO_CANDIDATE_BUDGET);
    const in_process_outcome unit = solver::run_test_in_process(bytes, arithmetic_mode::unit, budget);
    // Returning here spares a test that is over budget the second run.
    if (unit.end == in_process_end::over_budget) return {false, over_budget(budget, unit), "", unit.candidates};
    const in_process_outcome emulator = solver::run_test_in_process(bytes, arithmetic_mode::emulator, budget);
    if (emulator.end == in_process_end::over_budget)
        return {false, over_budget(budget, emulator) + " under 87=N", "", emulator.candidates};

    // The candidate counts are left out of the comparison; a valid verdict carries the unit run's
    // count.
    const bool same_end = unit.end == emulator.end && unit.answer == emulator.answer && unit.error == emulator.error &&
                          unit.where == emulator.where;
    // Agreement alone is not enough, as two runs can also end alike in the same run-time error.
    if (same_end && unit.end == in_process_end::answer) return {true, "", unit.answer, unit.candidates};
    std::string reason;
    if (same_end) {
        reason = "the solver ends with " + solver_report(unit);
    } else if (unit.end == in_process_end::answer && emulator.end == in_process_end::answer) {
        reason = "the two arithmetic modes answer differently: " + answer_of(unit) + " under 87=Y, " +
                 answer_of(emulator) + " under 87=N";
    } else {
        reason = "the solver " + ending(unit, arithmetic_mode::unit) + ", and " +
                 ending(emulator, arithmetic_mode::emulator);
    }
    return {false, reason, "", unit.candidates};
}

}  // namespace

std::string solver_report(const in_process_outcome& o) {
    const auto report = solver::run_error_report(o.error, o.where);
    std::string text(report.data(), report.size() - 2);
    text += " (";
    // When no words belong to the place, the comma goes too and the cause stands alone in the
    // parentheses.
    if (const std::string_view point = solver::words_at(o.where); !point.empty()) text.append(point).append(", ");
    return text.append(solver::error_words(o.error)).append(")");
}

bool feed_validation(validation& v, std::string_view bytes) {
    // The state lives in v, so it does not matter where the input is cut into chunks. The loop
    // stops at a fault, so a later byte cannot replace it.
    for (size_t k = 0; k < bytes.size() && !v.fault; ++k)
        v.fault = read_test_byte(v.reading, static_cast<uint8_t>(bytes[k]), v.bounds);
    return !v.fault;
}

verdict finish_validation(validation& v) {
    if (!v.fault) v.fault = read_test_end(v.reading, v.bounds);
    if (v.fault) return {false, fault_text(*v.fault), "", 0};
    return run_by_the_solver(test_bytes(v.reading, v.bounds), v.bounds);
}

verdict validate_test(std::string_view bytes, const test_bounds& bounds) {
    validation v{bounds, {}, std::nullopt};
    // The result can be dropped, since finish_validation looks at v.fault itself.
    feed_validation(v, bytes);
    return finish_validation(v);
}

}  // namespace organiser
