#pragma once
// The statement of a Kattis package, problem_statement/problem.en.tex: the task for
// contestants in this system's own words, or an organiser's text. Judging systems
// that render the format add the sample tests from data/sample themselves.

#include <string>
#include <string_view>

#include "validate/input_bounds.h"

namespace organiser {

// The task: the function, the input and output formats, the sample's road, and the
// bounds that the secret tests keep.
std::string default_statement(std::string_view title, const test_bounds& bounds);
// The same without the title's line: the body of the task's statement source
// (statement_source.h).
std::string task_statement_body(const test_bounds& bounds);

// An organiser's statement given as plain text, escaped; blank lines part paragraphs.
std::string text_statement(std::string_view title, std::string_view text);

}  // namespace organiser
