#pragma once
// What a package says about the task besides its tests: the organiser's names and
// limits, and the statement.

#include <cstdint>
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
    // Kattis: the statement again for the systems that show no LaTeX, problem.html or
    // problem.txt (either may be empty); the licence, author and source, each empty
    // when not given; the output validator's strict rule (checker-kattis strict).
    std::string statement_html, statement_text;
    std::string license, author, source;
    bool strict_output = false;
    std::string statement_pdf;    // the statement as a PDF, or empty when none could be made
    uint64_t memory_limit_mib = 0;  // 0 when not given (cms: CMS_MEMORY_LIMIT_MIB)
};

}  // namespace organiser
