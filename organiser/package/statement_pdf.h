#pragma once
// The statement as a PDF, made from its source text (statement_source.h) with Cairo
// and Pango, without a TeX installation: A4 pages, the title, the body's headings,
// paragraphs, numbered lists and displayed formulas, and the samples as a table of
// input and output. The fonts are DejaVu's (Debian's fonts-dejavu-core), found
// through fontconfig and embedded as subsets, so that every viewer shows the same
// pages. Judging systems show it as the statement: problem_statement/problem.pdf in
// a Kattis package (DOMjudge), statement/statement.pdf in a CMS task.
//
//   const statement_source source = task_statement_source("Derivative", bounds, samples);
//   std::string pdf;
//   if (std::string why = statement_pdf(source, pdf); !why.empty()) ...

#include <string>

#include "package/statement_source.h"

namespace organiser {

// Whether this build makes PDFs (a build without Cairo and Pango, such as a cross
// build, does not; statement_pdf then says so).
bool statement_pdf_supported();

// Empty, with the PDF's bytes in `pdf`; else why none could be made.
std::string statement_pdf(const statement_source& source, std::string& pdf);

}  // namespace organiser
