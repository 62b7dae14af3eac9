#pragma once
// The generator's fast model of the task solved in doubles (double_solution.h): the
// same answers, the same no_answer and the same over_budget as
// double_solution::answer_to, which stays the literal reference model, but the long
// divisor searches of whole arguments skip, in a few steps, the candidates that are
// proven not to end them (double_model.cpp has the argument). The shipped
// wrong-answer submission is double_solution.cpp and its header, never this.

#include <cstdint>
#include <string>

namespace organiser::double_model {

// double_solution::derive(x, candidates_left), with the same result or exception and
// the same candidates_left after it.
double derive(double x, uint64_t& candidates_left);

// double_solution::answer_to(test, candidate_budget), the same answer line or
// over_budget.
std::string answer_to(const std::string& test, uint64_t candidate_budget = UINT64_MAX);

}  // namespace organiser::double_model
