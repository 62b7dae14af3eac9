#pragma once
// The statement as HTML, made from the same LaTeX text as problem.en.tex, for the
// judging systems that show only an HTML (or PDF, or plain text) statement. It knows
// the part of LaTeX that this tool's statements use: \problemname, \section*,
// \subsection*, paragraphs, enumerate, inline and display math with the symbols of the
// task's text, \sqrt, \texttt, super- and subscripts, and the escapes of
// latex_escaped (task_text.h). The formulas become text with Unicode symbols.

#include <string>
#include <string_view>

namespace organiser {

// A whole HTML document. `unknown` gets the first command it does not know (written
// as it stands in the HTML), or stays empty when it knew them all.
std::string statement_html(std::string_view title, std::string_view latex, std::string& unknown);

// The text of an HTML document, for the LaTeX statement made beside an organiser's
// HTML one: its tags dropped (the head's with their content), the entities &amp;,
// &lt;, &gt;, &quot; and &nbsp; read back, others kept as they are.
std::string html_text(std::string_view html);

// The text with &, <, > and " written as HTML entities.
std::string html_escaped(std::string_view text);

}  // namespace organiser
