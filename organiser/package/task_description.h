#pragma once
// What a package says about the task besides its tests: the organiser's names and
// limits, and the statement.

#include <string>

namespace organiser {

// CMS needs both limits; the task's heaviest test takes well under 0.1 s and a few
// megabytes.
inline constexpr const char* CMS_DEFAULT_TIME_LIMIT = "1";
inline constexpr int CMS_MEMORY_LIMIT_MIB = 256;

struct task_description {
    std::string name;             // a safe short name (task_text.h)
    std::string title;            // one line of UTF-8 text
    std::string time_limit;       // seconds, as decimal text; empty when not given
    std::string statement;        // kattis: the whole of problem.en.tex
    std::string validator_flags;  // the bounds of the secret tests as flags, or empty
    std::string statement_pdf;    // the statement as a PDF, or empty when none could be made
    std::string statement_html;   // kattis, polygon: the statement as an HTML page, or empty
};

}  // namespace organiser
