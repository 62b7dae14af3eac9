#pragma once
// The statement as one HTML page, made from its source text (statement_source.h) by
// the same reading into blocks as the PDF: headings, paragraphs, numbered lists,
// displayed formulas, and the samples as a table. The page is self-contained (its
// style inline, no script, no outside file), UTF-8, for problem_statement/problem.html,
// which DOMjudge shows.

#include <string>

#include "package/statement_source.h"

namespace organiser {

std::string statement_html(const statement_source& source);

// The text with &, <, > and " written as entities.
std::string html_escaped(std::string_view text);

}  // namespace organiser
