/*
 * Writes the built-in task's statement as LaTeX: a fixed text, followed by a section on the limits
 * when bounds are given. task_statement_body gives the body alone, which statement_source.cpp uses
 * as its source text, while default_statement and text_statement put the title command in front to
 * make a whole document. No state is kept between calls.
 */
#include "package/task_statement.h"

#include <vector>

#include "validate/decimal.h"
#include "package/task_text.h"

namespace organiser {

namespace {

// A raw string, so backslashes stand as LaTeX needs them, and the text must not contain a closing
// parenthesis followed directly by a double quote, which would end it. The text is also read by
// statement_blocks, which drops commands it does not know, so additions should keep to those
// handled there. It ends in a line end, on which the limits section relies.
const char* const TASK = R"(The derivative $D(y)$ of a whole number $y$ follows the product rule of
calculus along a factorisation: when $y = d \cdot q$ for a divisor $d$ of $y$ with
$2 \le d \le \sqrt{y}$, chosen as large as possible,
\[ D(y) = D(q) \cdot d + D(d) \cdot q, \]
and $D(y) = 1$ when $y$ has no such divisor (as $1$, $2$, $3$ and every prime
have not). So $D(12) = D(4) \cdot 3 + D(3) \cdot 4 = 4 \cdot 3 + 1 \cdot 4 = 16$.

You are given a real number $x$ and a count $n$. Start from $y = x$ and replace
$y$ by $D(y)$, $n$ times. The answer is the final $y$, rounded to a whole number.

\subsection*{The computation, exactly}

Every result must be the one that the following steps give. Each operation is one
operation of binary floating point in the 80-bit extended format (a 64-bit
significand, as in the x87 unit of x86 processors), rounded once to nearest, ties
to even. The values that the steps store, $y$ included, are IEEE 754 doubles
(64 bits), rounded to nearest, ties to even, when they are stored.

$D(y)$:
\begin{enumerate}
\item Let $i$ be $\sqrt{y}$ (correctly rounded) truncated toward zero.
\item Search: while $i \ge 2$, let $t$ be the quotient $y / i$ truncated toward zero,
  and let $r = |y - t \cdot i|$, where the product and the difference are each
  rounded. If $r$ is at most the extended value nearest to $0.00005$, the search
  ends: $i$ divides $y$. Otherwise $i$ decreases by one. So a value within about
  $0.00005$ above a whole number behaves like that whole number, and any other value
  that is not whole has no divisor.
\item If the search ends with no divisor, $D(y) = 1$.
\item Otherwise let $q$ be the quotient $y / i$ rounded to the nearest whole number
  (ties to even), $P_1 = D(q) \cdot i$ and $P_2 = D(i) \cdot q$, each product
  rounded; $D(y)$ is the rounded sum $P_1 + P_2$, stored as a double. $D(q)$ is
  computed before $D(i)$.
\end{enumerate}

\section*{Input}

The input is one line: $x$, one blank and $n$.

$x$ is a decimal number: an optional minus sign, digits, and optionally a point and
more digits, at most 64 characters. It is read digit by digit: an accumulator,
starting at zero, is multiplied by ten and the digit is added, for every digit
before and after the point, each operation rounded in the extended format. When
there are $f > 0$ digits after the point, the accumulator is then divided by
$10^f$, built as $10^{f \bmod 8}$ times $10^8$, $10^{16}$ and $10^{32}$ for the bits
$1$, $2$ and $4$ of $\lfloor f / 8 \rfloor$, in this order, each product rounded
($10^{32}$ itself the extended value nearest to it). The value, negated for a minus
sign, is then stored as a double.

$n$ is a whole number from $-2^{31}$ to $2^{31} - 1$. Only its low 16 bits count, as a
signed 16-bit number: $70000$ counts as $4464$, $65536$ as $0$ and $100000$ as
$-31072$. When $n$ so counted is $0$ or less, $D$ is not applied and the answer is
$x$ itself.

Every test has an answer.

\section*{Output}

Write one line with the answer: the final $y$ rounded to a whole number, halves away
from zero, in decimal, with a minus sign when $y$ is negative. Your output is judged by
its first integer, which must equal the answer's digit for digit.

Answers of $10^{18}$ and more keep 18 significant digits, followed by zeros up to
the units: $y$ is multiplied by $10^{17 - e}$, where $10^e \le y$ is estimated from
its binary exponent as $\lfloor e_2 \cdot 19728 / 65536 \rfloor$ (the power built as
for the input), rounded to a whole number, divided by ten once more if that reaches
$10^{18}$, and rounded again, all in the extended format. From $10^{36}$ on, the answer is
written as \texttt{d.dddddddddddddddddE+dddd} (18 significant digits), and its first
integer is the digit before the point.

\subsection*{The sample}

From $x = 12$ with $n = 3$: $D(12) = 16$, $D(16) = D(4) \cdot 4 + D(4) \cdot 4 = 32$ and
$D(32) = D(8) \cdot 4 + D(4) \cdot 8 = 12 \cdot 4 + 4 \cdot 8 = 80$.
)";

// Collects one phrase for each bound that is present, x before n, and joins them into a sentence.
// With n_min 1 and n_max 9 alone it reads: In every secret test, $n \ge 1$ and $n \le 9$.
std::string bounds_in_words(const test_bounds& b) {
    std::vector<std::string> words;
    // The test asks whether a bound is present, not for its value, so a bound of 0 is written too.
    if (b.x_min) words.push_back("$x \\ge " + decimal_text(*b.x_min) + "$");
    if (b.x_max) words.push_back("$x \\le " + decimal_text(*b.x_max) + "$");
    if (b.integer) words.push_back("$x$ is whole, written without a point");
    if (b.n_min) words.push_back("$n \\ge " + std::to_string(*b.n_min) + "$");
    if (b.n_max) words.push_back("$n \\le " + std::to_string(*b.n_max) + "$");
    // Without bounds the section is left out, heading included.
    if (words.empty()) return "";
    // The leading line end, after the one that closes TASK, makes the blank line before the
    // heading.
    std::string text = "\n\\section*{Limits}\n\nIn every secret test, ";
    for (size_t k = 0; k < words.size(); ++k) {
        // The last phrase is joined with "and", those before it with commas: one phrase gets no
        // joint, two give "A and B", three "A, B and C".
        if (k > 0) text += k + 1 == words.size() ? " and " : ", ";
        text += words[k];
    }
    return text + ".\n";
}

// The title is plain text and is escaped here, so callers must pass it unescaped, or it would be
// escaped twice.
std::string problem_name(std::string_view title) { return "\\problemname{" + latex_escaped(title) + "}\n\n"; }

}  // namespace

std::string task_statement_body(const test_bounds& bounds) { return TASK + bounds_in_words(bounds); }

// Gives the same text as statement_latex on a task_statement_source with this title and these
// bounds, so a change to the title line or spacing belongs in both places.
std::string default_statement(std::string_view title, const test_bounds& bounds) {
    return problem_name(title) + task_statement_body(bounds);
}

std::string text_statement(std::string_view title, std::string_view text) {
    std::string body = latex_escaped(text);
    // Ends the body with a line end unless it has one; an empty body stays empty, and back() is
    // not called on it.
    if (!body.empty() && body.back() != '\n') body += '\n';
    return problem_name(title) + body;
}

}  // namespace organiser
