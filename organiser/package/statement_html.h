#pragma once
// The statement as one HTML page, for the judging systems that show no LaTeX
// (DOMjudge shows problem.html, or a PDF, or plain text): made from the statement's
// source text (statement_source.h) by the same reading into blocks as the PDF, so
// that both show the same: headings, paragraphs, numbered lists, displayed formulas
// with their symbols in Unicode, and the samples as a table. The page is
// self-contained (its style inline, no script, no outside file) and UTF-8.

#include <string>
#include <string_view>

#include "package/statement_source.h"

namespace organiser {

// A whole HTML document of the source, its samples included.
std::string statement_html(const statement_source& source);

// The same of a LaTeX text alone, problem.en.tex as it stands (its \problemname
// gives way to the title). `unknown` gets the first command that the source's subset
// does not know, or stays empty when it knew them all.
std::string statement_html(std::string_view title, std::string_view latex, std::string& unknown);

// The text of an HTML document, for the LaTeX statement made beside an organiser's
// HTML one: its tags dropped (the head's with their content), the entities &amp;,
// &lt;, &gt;, &quot; and &nbsp; read back, others kept as they are.
std::string html_text(std::string_view html);

// The text with &, <, > and " written as HTML entities.
std::string html_escaped(std::string_view text);

}  // namespace organiser
