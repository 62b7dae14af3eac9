#pragma once
// The statement as one source text, from which every form a judging system shows is
// made: the LaTeX of a Kattis package as it is, and the PDF and the HTML
// (statement_pdf.h, statement_html.h) through the blocks that statement_blocks reads
// from it. The text is written in a small subset of LaTeX, the one the task's own
// statement uses:
//
//   \section*{...}, \subsection*{...}   headings
//   \begin{enumerate} \item ... \end{enumerate}   a numbered list
//   \[ ... \]                           a displayed formula
//   $...$                               a formula in the line: letters in italics,
//                                       \cdot \le \ge \sqrt{} \lfloor \rfloor \bmod, ^ and _
//   \texttt{...}, \emph{...}            typewriter and emphasis
//   \{ \} \$ \& \# \_ \% \textbackslash{} and the like   the character itself
//   a blank line                        a new paragraph
//
// Anything else (an organiser's own LaTeX may hold more) is read leniently: an
// unknown command is dropped and its braces' text kept, so that the text shows and
// nothing is refused.

#include <string>
#include <string_view>
#include <vector>

#include "validate/input_bounds.h"

namespace organiser {

struct statement_sample {
    std::string input, answer;  // the bytes of the files, as the package holds them
};

struct statement_source {
    std::string title;                      // one line of UTF-8 text, shown as it is
    std::string text;                       // the body, in the subset above
    std::vector<statement_sample> samples;  // shown after the body, as a table
};

// The task in this system's words, with the bounds that the secret tests keep.
statement_source task_statement_source(std::string_view title, const test_bounds& bounds,
                                       std::vector<statement_sample> samples);
// An organiser's statement as plain text: blank lines part paragraphs, and every
// character prints as itself.
statement_source plain_statement_source(std::string_view title, std::string_view text,
                                        std::vector<statement_sample> samples);
// An organiser's statement in LaTeX; a \problemname{...} in it is left out of the body
// (the title shows it).
statement_source latex_statement_source(std::string_view title, std::string_view latex,
                                        std::vector<statement_sample> samples);

// " 2" for the second of several samples, "" for a lone one: the number that its
// table's headings carry.
std::string sample_number(size_t k, size_t count);

// The source as problem.en.tex holds it: \problemname{title} and the body. Judging
// systems that render LaTeX add the samples from the package's data themselves.
std::string statement_latex(const statement_source& source);

// A stretch of text in one style.
struct text_run {
    std::string text;  // UTF-8
    bool italic = false, mono = false, superscript = false, subscript = false;
};

enum class block_kind : uint8_t { section, subsection, paragraph, list_item, display };

struct statement_block {
    block_kind kind;
    std::vector<text_run> runs;
    int number = 0;  // a list item's number, from 1 in its list
};

// The body read into blocks, in order; runs of the same style are joined and blanks
// between words are single. With `unknown`, the first command outside the subset
// (as "\\name"), or empty when there is none.
std::vector<statement_block> statement_blocks(std::string_view text, std::string* unknown = nullptr);

}  // namespace organiser
