// derivative-judge package: the whole task for a judging system in one command, a
// Kattis problem package (a zip, or a directory), a CMS task directory or a Polygon
// package (a zip, or a directory), built in memory and written whole or not at all.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <optional>

#include "check/literal_search.h"
#include "check/time_limit.h"
#include "package/cms_package.h"
#include "command_line/command_line.h"
#include "derivative_judge/commands.h"
#include "validate/decimal.h"
#include "package/kattis_package.h"
#include "package/package_io.h"
#include "package/package_tests.h"
#include "package/polygon_package.h"
#include "package/shipped_programs.h"
#include "package/statement_html.h"
#include "package/statement_pdf.h"
#include "package/statement_source.h"
#include "package/task_text.h"
#include "generate/classes.h"
#include "generate/generated_set.h"
#include "package/zip_archive.h"

namespace organiser {

namespace {

// Turns one command line into a written package. The arguments become a request, the request
// yields a task description and a list of tests, and a builder for the chosen format makes from
// these an in-memory list of files that is written at the very end. The order of the steps
// matters: the output path, the statement file and the shipped programs are checked before tests
// are made, the statement needs the samples' answers, and an automatic time limit needs the tests
// it is measured on. Helpers that can fail return an empty string for success and the reason
// otherwise; a reason from parsing ends with status 2, a later one with status 1.
const char* const PROGRAM = "derivative-judge package";

const char* const USAGE =
    "usage: derivative-judge package [--format kattis|kattis-2025-09|cms|polygon] (--tests DIR | --seed S [--count N])\n"
    "           [BOUNDS] [--samples DIR] [--sample-in-secret] [--name NAME] [--title TEXT]\n"
    "           [--time-limit SECONDS|auto] [--memory-limit MiB] [--statement FILE] [--strict-output] [--license L]\n"
    "           [--author TEXT] [--source TEXT] --out PATH\n"
    "\n"
    "Makes the task for a judging system: every test checked by the validator's rules\n"
    "within the bounds (an invalid one stops the command with its reason), its answer\n"
    "made by the solver's library with an LF line end, and the statically linked\n"
    "programs that the system runs.\n"
    "\n"
    "  --format kattis     a Kattis problem package in the legacy version, which problemtools\n"
    "                      verifies and DOMjudge imports as it is (the default): a zip when\n"
    "                      PATH ends in .zip, else a directory; PATH's file name (without\n"
    "                      .zip) is the problem's short name, lower-case letters and digits\n"
    "  --format kattis-2025-09\n"
    "                      the same in the version 2025-09 of the format, which BAPCtools\n"
    "                      reads\n"
    "  --format cms        a CMS task directory in the italy_yaml format\n"
    "  --format polygon    a Polygon package, which Codeforces, ejudge, CMS and (converted)\n"
    "                      DOMjudge import: a zip when PATH ends in .zip, else a directory\n"
    "  --tests DIR         the tests: DIR's .in files, in the order of their names, which\n"
    "                      the package keeps (038-heavy.in stays 038-heavy)\n"
    "  --seed S            the tests: the generator's set of seed S (--count N tests, 40 by\n"
    "                      default), as derivative-judge generate makes it\n"
    "  --samples DIR       the samples: DIR's .in files (the bundled sample, 12 3, by default)\n"
    "  --sample-in-secret  keep a test that repeats a sample among the secret tests (left\n"
    "                      out by default, since judging tools report it)\n"
    "  --name NAME         cms, polygon: the task's short name, letters, digits, '-' and '_'\n"
    "                      (derivative); Kattis and DOMjudge take it from PATH's file name\n"
    "                      (without .zip), which must then be of a-z and 0-9 alone\n"
    "  --title TEXT        the title shown to contestants (Derivative)\n"
    "  --time-limit S      seconds (cms, polygon: 1 by default; kattis: the system's own\n"
    "                      default), or\n"
    "                      auto: from measured runs, the slowest test of the solver and of a\n"
    "                      plain literal search (its candidates times the time of one, timed\n"
    "                      on this machine), times 5 and rounded up to a whole second, as\n"
    "                      problemtools' legacy defaults have it; said on standard error\n"
    "  --memory-limit MiB  the memory limit, a whole number of MiB (cms, polygon: 256 by default;\n"
    "                      kattis: the system's own default)\n"
    "  --statement FILE    the statement: a PDF (copied as it is), LaTeX when FILE ends in\n"
    "                      .tex, HTML when it ends in .html or .htm, plain text otherwise; by\n"
    "                      default the task in this system's words. The package holds it as\n"
    "                      a PDF (kattis: problem_statement/problem.pdf, cms:\n"
    "                      statement/statement.pdf, polygon: statements/.pdf/english/),\n"
    "                      made from the same text as the LaTeX and the HTML of a Kattis\n"
    "                      package (problem.en.tex, problem.html; polygon: the HTML too)\n"
    "  --strict-output     kattis: the output validator accepts only an output whose tokens\n"
    "                      are the answer's, white space aside (checker-kattis strict),\n"
    "                      instead of the task's rule of the first integer\n"
    "  --license L         kattis: unknown, public domain, cc0, cc by, cc by-sa, educational\n"
    "                      or permission; all but unknown and public domain want --author\n"
    "                      or --source\n"
    "  --author TEXT       kattis: who wrote the problem\n"
    "  --source TEXT       kattis: where it comes from (a contest)\n"
    "  --out PATH          where the package goes; nothing may be there yet\n"
    "\n"
    "Exit status: 0 when the package is written, 1 when a test is invalid or the package\n"
    "cannot be made or written (nothing is left at PATH), 2 for a bad command line.\n"
    "\n"
    "Bounds, as the validator takes them (recorded as the package's validator flags):\n";

// A memory limit in MiB, 1 TiB at most: beyond any judge's machine, and far from the
// 64-bit range of the systems' own fields.
constexpr uint64_t MEMORY_LIMIT_MAX_MIB = 1048576;

// The calibration of the literal search for --time-limit auto, as check's.
constexpr double CALIBRATION_SECONDS = 0.05;

// The two Kattis values share their options, tests and programs and part only at the version
// handed to the builder, so code that means both asks is_kattis.
enum class format { kattis, kattis_2025_09, cms, polygon };

// Matched exactly, case and spaces included. The error text in parse, the usage text and the rule
// on which licences want an author or source repeat these words by hand, so a new entry has to be
// added there too.
const char* const LICENSES[] = {"unknown", "public domain", "cc0", "cc by", "cc by-sa", "educational", "permission"};

// What the command line asked for, with "not given" kept apart from any value: parse needs that to
// refuse options that clash, and the defaults differ by format, so package_command fills them in
// later. After a successful parse without --help, `out` is set and exactly one of `tests_dir` and
// `seed` is.
struct package_request {
    format form = format::kattis;
    std::optional<std::string> tests_dir, samples_dir, name, title, time_limit, statement, out, license, author, source;
    std::optional<uint64_t> seed, memory_limit;
    std::optional<uint64_t> count;
    bool strict_output = false, sample_in_secret = false;
    test_bounds bounds;
};

bool is_kattis(format f) { return f == format::kattis || f == format::kattis_2025_09; }

// Returns the exit status, so that a caller can report and leave in one statement.
int failure(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
    return 1;
}

// Empty, or why the command line cannot be taken; fills `r`.
std::string parse(const std::vector<std::string>& args, package_request& r, bool& help) {
    // The header does not advance `i`, since an argument may use up one place or two: each branch
    // that goes on has to move it, and take_bound_flag moves it for the bounds.
    for (size_t i = 0; i < args.size();) {
        const std::string& arg = args[i];
        // Leaves before the checks on the whole request, so `r` may be half filled and the caller
        // must look at `help` before using it. A bad argument that stands earlier is reported
        // instead of the help.
        if (arg == "--help") {
            help = true;
            return "";
        }
        std::string error;
        switch (take_bound_flag(args, i, r.bounds, error)) {
            case flag_taken::yes: continue;
            case flag_taken::bad: return error;
            case flag_taken::no: break;
        }
        if (arg == "--strict-output" || arg == "--sample-in-secret") {
            (arg == "--strict-output" ? r.strict_output : r.sample_in_secret) = true;
            ++i;
            continue;
        }
        // The flags that use up the next argument. A name added here needs a branch of its own
        // below, because the last chain ends in `r.out`: a flag without one would quietly set the
        // output path.
        static const char* const VALUED[] = {"--format", "--tests",      "--seed",      "--count", "--samples",
                                             "--name",   "--title",      "--time-limit", "--memory-limit", "--statement", "--out",
                                             "--license", "--author", "--source"};
        if (std::find(std::begin(VALUED), std::end(VALUED), arg) == std::end(VALUED))
            return "unknown argument '" + arg + "'";
        if (i + 1 == args.size()) return arg + " needs a value";
        // The next argument is the value whatever it looks like: `--title --out` gives the title
        // "--out" and does not start a new flag.
        const std::string& value = args[i + 1];
        i += 2;
        if (arg == "--format") {
            if (value != "kattis" && value != "kattis-2025-09" && value != "cms" && value != "polygon")
                return "--format takes kattis, kattis-2025-09, cms or polygon, not '" + value + "'";
            // The check above leaves four spellings, so the last arm can only be kattis-2025-09.
            r.form = value == "kattis"  ? format::kattis
                     : value == "cms"   ? format::cms
                     : value == "polygon" ? format::polygon
                                          : format::kattis_2025_09;
        } else if (arg == "--license") {
            if (std::find(std::begin(LICENSES), std::end(LICENSES), value) == std::end(LICENSES))
                return "--license takes unknown, public domain, cc0, cc by, cc by-sa, educational or permission, not '" +
                       value + "'";
            r.license = value;
        } else if (arg == "--seed" || arg == "--count") {
            // Seed 0 is a seed like the others, while a count of 0 is refused. The upper limit on
            // the count also matters later, where the number is cast to int for the generator.
            uint64_t n;
            const uint64_t limit = arg == "--seed" ? std::numeric_limits<uint64_t>::max() : MAX_TEST_COUNT;
            if (!parse_count(value, limit, n) || (arg == "--count" && n == 0))
                return arg == "--seed" ? "--seed takes a whole number from 0 to 2^64 - 1, not '" + value + "'"
                                       : "--count takes a number of tests from 1 to 9999, not '" + value + "'";
            (arg == "--seed" ? r.seed : r.count) = n;
        } else if (arg == "--memory-limit") {
            uint64_t mib;
            // Zero must stay refused: package_command uses 0 MiB to mean that no limit was given.
            if (!parse_count(value, MEMORY_LIMIT_MAX_MIB, mib) || mib == 0)
                return "--memory-limit takes a whole number of MiB from 1 to " + std::to_string(MEMORY_LIMIT_MAX_MIB) +
                       ", not '" + value + "'";
            r.memory_limit = mib;
        } else {
            // Picks the field once and assigns through the reference. A flag given twice
            // overwrites the earlier value, so the last one counts.
            std::optional<std::string>& slot = arg == "--tests"     ? r.tests_dir
                                               : arg == "--samples" ? r.samples_dir
                                               : arg == "--name"    ? r.name
                                               : arg == "--title"   ? r.title
                                               : arg == "--time-limit" ? r.time_limit
                                               : arg == "--statement"  ? r.statement
                                               : arg == "--author"     ? r.author
                                               : arg == "--source"     ? r.source
                                                                       : r.out;
            // Past this point a text field that is set is never empty, which lets package_command
            // use the empty string for an option that was not given.
            if (value.empty()) return arg + " needs a value";
            slot = value;
        }
    }
    // Comes first because the checks below dereference `r.out`. The trimming of slashes after it
    // stops at one character, so "/" stays "/" and the path cannot become empty.
    if (!r.out) return "--out is missing";
    while (r.out->size() > 1 && r.out->back() == '/') r.out->pop_back();  // cms-task/ is cms-task
    // Equal means both or neither: both would leave it open which tests are meant, and neither
    // would leave none.
    if (r.tests_dir.has_value() == r.seed.has_value()) return "give the tests with either --tests DIR or --seed S";
    if (r.count && !r.seed) return "--count goes with --seed";
    if (r.bounds.crlf) return "--crlf: a package's tests end in LF, as judging systems want them";
    if (const std::string c = contradiction_in(r.bounds); !c.empty()) return c;
    if (r.name && is_kattis(r.form))
        return "--name is the key of a CMS task and a Polygon problem; a Kattis or DOMjudge problem takes its short name from the "
               "name of its zip or directory: name PATH instead";
    // The formats part here: a Kattis package must have a usable short name in its path, so `--out
    // out/sum2.zip` passes with sum2 and `--out out/Sum-2.zip` is refused, while the other formats
    // refuse the options that only a Kattis package can hold.
    if (is_kattis(r.form)) {
        // The short name that problemtools and BAPCtools take (task_text.h).
        const std::string name = kattis_short_name(*r.out);
        if (!kattis_short_name_fault(name).empty())
            return "--out: '" + name + "' is the problem's short name, which problemtools and BAPCtools take only "
                   "in lower-case letters and digits: name PATH so";
    } else {
        // The first entry spells out the pair type because the braced ones after it have none of
        // their own to deduce from. When several of these flags are given, the first in this list
        // is named, not the first on the command line.
        for (const auto& [flag, given] : {std::pair<const char*, bool>{"--license", r.license.has_value()},
                                          {"--author", r.author.has_value()}, {"--source", r.source.has_value()},
                                          {"--strict-output", r.strict_output}})
            if (given)
                return std::string(flag) + " goes with a Kattis package; a CMS task or a Polygon package has no "
                                           "place for it";
    }
    // Author and source follow the same text rule as the title. The loop runs over addresses so
    // that the message can tell which of the two flags the bad text came from.
    for (const auto* text : {&r.author, &r.source})
        if (*text)
            if (const std::string why = title_fault(**text); !why.empty())
                return (text == &r.author ? "--author: " : "--source: ") + why;
    // With `--license "cc by"` alone this refuses, and adding either --author or --source is
    // enough to pass; unknown and public domain pass alone.
    if (r.license && *r.license != "unknown" && *r.license != "public domain" && !r.author && !r.source)
        return "--license " + *r.license + " wants --author or --source: problemtools and BAPCtools refuse such a "
               "licence without one";
    if (r.name)
        if (const std::string why = short_name_fault(*r.name); !why.empty()) return "--name: " + why;
    if (r.title)
        if (const std::string why = title_fault(*r.title); !why.empty()) return "--title: " + why;
    // The word auto is let through as it is and stays in the field until auto_time_limit replaces
    // it, since the measurement needs tests that do not exist yet.
    if (r.time_limit && *r.time_limit != "auto") {
        decimal d;
        if (!is_positive_decimal_text(*r.time_limit) || !parse_decimal(*r.time_limit, d))
            return "--time-limit takes a number of seconds above 0 such as 1 or 2.5, or auto, not '" + *r.time_limit +
                   "'";
        // From here the field holds text remade from the parsed number instead of the user's own
        // spelling, and that text is what the builders receive.
        r.time_limit = decimal_text(d);
        uint64_t ms;
        // Called for its verdict alone: the milliseconds are dropped, and the point is to refuse a
        // limit that a Polygon package cannot express before any test is made.
        if (r.form == format::polygon)
            if (const std::string why = polygon_time_limit_ms(*r.time_limit, ms); !why.empty()) return "--time-limit: " + why;
    }
    // A CMS task is written as a directory whatever its path says, so without this check the
    // result would be a directory with a name ending in .zip.
    if (r.form == format::cms && form_of_path(*r.out) == package_form::zip)
        return "--format cms makes a directory, and " + *r.out + " ends in .zip";
    return "";
}

// The length is compared first because `text.size() - n` is unsigned and would wrap round for a
// text shorter than the suffix. Case counts: "task.TEX" does not end with ".tex".
bool ends_with(const std::string& text, const char* suffix) {
    const size_t n = std::char_traits<char>::length(suffix);
    return text.size() >= n && text.compare(text.size() - n, n, suffix) == 0;
}

// An organiser's statement, read before any work.
struct statement_file {
    // The value `none` means that no --statement was given, and the task's own text is used. The
    // others say how `bytes` is to be read.
    enum kind { none, latex, html, text, pdf } form = none;
    std::string bytes;
};

std::string read_statement(const package_request& r, statement_file& file) {
    // Without --statement this is a success that leaves `file.form` at `none`.
    if (!r.statement) return "";
    if (std::string why = read_file(*r.statement, file.bytes); !why.empty()) return why;
    const std::string& name = *r.statement;
    // A PDF is known by its first bytes and the other forms by name, in that order, so a PDF saved
    // as notes.tex is still copied as a PDF. A name with no known ending counts as plain text.
    file.form = file.bytes.rfind("%PDF-", 0) == 0                   ? statement_file::pdf
                : ends_with(name, ".tex")                           ? statement_file::latex
                : ends_with(name, ".html") || ends_with(name, ".htm") ? statement_file::html
                                                                    : statement_file::text;
    // Catches the opposite case, a file named .pdf with other content, which would otherwise have
    // fallen through to plain text.
    if (file.form != statement_file::pdf && ends_with(name, ".pdf"))
        return name + ": not a PDF (it does not begin with %PDF-)";
    // LaTeX, HTML or plain text: text alone (NUL and 0xFF bytes once went into problem.en.tex).
    if (file.form != statement_file::pdf)
        if (const std::string why = statement_text_fault(file.bytes); !why.empty()) return name + ": " + why;
    return "";
}

// The statement in every form the package holds, from one source text: problem.en.tex,
// the PDF and the HTML page, each with the samples (the LaTeX leaves them to the
// systems that render it). An organiser's PDF, HTML or plain text is taken as it is
// (plain text as problem.txt, in place of the HTML), and the other forms are made from
// the task's own text (beside a PDF) or from the organiser's text.
void make_statement(const package_request& r, const statement_file& file, const task_tests& tests,
                    task_description& task) {
    // The samples with their answers go into every kind of source, so tests_of must have run
    // before.
    std::vector<statement_sample> samples;
    for (const package_test& t : tests.samples) samples.push_back({t.input, t.answer});
    statement_source source;
    // The bounds reach the statement only in the last case, where the task's own text is used; an
    // organiser's text is not adjusted to them. A PDF shares that case because its text is not
    // read out of it.
    switch (file.form) {
        case statement_file::latex: source = latex_statement_source(task.title, file.bytes, samples); break;
        case statement_file::html: source = plain_statement_source(task.title, html_text(file.bytes), samples); break;
        case statement_file::text: source = plain_statement_source(task.title, file.bytes, samples); break;
        case statement_file::none:
        case statement_file::pdf: source = task_statement_source(task.title, r.bounds, samples); break;
    }
    // Set before the early return below, so a LaTeX statement goes into the package word for word
    // even when no page can be laid out from it.
    task.statement = file.form == statement_file::latex ? file.bytes : statement_latex(source);
    if (file.form == statement_file::text) task.statement_text = file.bytes;
    std::string unknown;
    // Called only to learn whether the text holds LaTeX that cannot be laid out; the blocks it
    // returns are dropped.
    statement_blocks(source.text, &unknown);
    if (!unknown.empty() && r.statement) {
        std::fprintf(stderr,
                     "%s: %s: no problem.html and no PDF made of it, since %s is not among the LaTeX that this "
                     "tool lays out; give an HTML, PDF or plain text statement for the systems that show no LaTeX\n",
                     PROGRAM, r.statement->c_str(), unknown.c_str());
        // Not a failure: the HTML and PDF fields stay unset, and the package is still made with
        // the LaTeX.
        return;
    }
    // An organiser's plain text is problem.txt as it is, in place of an HTML page.
    if (file.form != statement_file::text)
        task.statement_html = file.form == statement_file::html ? file.bytes : statement_html(source);
    // An organiser's PDF is copied. Otherwise one is made, and if that fails the command warns and
    // goes on, so a package without a PDF still ends with status 0.
    if (file.form == statement_file::pdf) {
        task.statement_pdf = file.bytes;
    } else if (const std::string why = statement_pdf(source, task.statement_pdf); !why.empty()) {
        std::fprintf(stderr, "%s: %s; the package holds no PDF statement\n", PROGRAM, why.c_str());
    }
}

// --time-limit auto: measured on the package's tests, and said on standard error.
std::string auto_time_limit(const task_tests& tests, task_description& task) {
    // Looked up before the literal search is timed, so a missing solver is reported at once.
    const located_program solver = locate_program("solver");
    if (solver.path.empty()) return "--time-limit auto runs the solver program, and none is found";
    std::vector<timed_test> timed;
    // Samples are timed along with the secret tests. A secret test dropped for repeating a sample
    // is therefore still measured, through that sample. The origin serves as the label for a test
    // without a name.
    for (const auto* group : {&tests.samples, &tests.secret})
        for (const package_test& t : *group) timed.push_back({t.name.empty() ? t.origin : t.name, t.input});
    time_limit_choice choice;
    if (std::string why = choose_time_limit(timed, solver.path, seconds_per_literal_candidate(CALIBRATION_SECONDS), choice);
        !why.empty())
        return "--time-limit auto: " + why;
    // Replaces the word auto with whole seconds, so the builders find a number here: a choice of 3
    // seconds becomes "3".
    task.time_limit = std::to_string(choice.seconds);
    std::fprintf(stderr, "%s: %s\n", PROGRAM, time_limit_explanation(choice).c_str());
    return "";
}

// The name of a test in a package, from its file: the file name without .in.
std::string test_name_of(const std::string& path) { return std::filesystem::path(path).stem().string(); }

// Fills `tests` with samples and secret tests, each with its answer, and returns the reason at the
// first one that fails. `tests` may then be partly filled, which does no harm as the caller gives
// up.
std::string tests_of(const package_request& r, task_tests& tests) {
    // Both lists hold pairs of origin and input. With --seed, `secret` stays empty and the loop
    // over it further down does nothing, since generated tests go straight into `tests.secret`.
    std::vector<std::pair<std::string, std::string>> samples{{"the bundled sample", BUNDLED_SAMPLE}}, secret;
    if (r.samples_dir) {
        // A samples directory replaces the bundled sample; without this the list would begin with
        // it.
        samples.clear();
        if (std::string why = read_test_directory(*r.samples_dir, samples); !why.empty()) return why;
    }
    if (r.tests_dir) {
        if (std::string why = read_test_directory(*r.tests_dir, secret); !why.empty()) return why;
    } else {
        // The generator keeps only tests that the validator passed within these bounds,
        // and keeps the answers that validation made.
        const test_set set = generate_test_set(*r.seed, int(r.count.value_or(DEFAULT_TEST_COUNT)), r.bounds);
        // A shortfall is only reported. The command fails when the generator found no test at all.
        for (const std::string& shortfall : set.shortfalls) std::fprintf(stderr, "%s: %s\n", PROGRAM, shortfall.c_str());
        if (set.tests.empty()) return "no test within the bounds";
        // These skip make_package_test, which the tests read from files go through: their answers
        // are at hand and only need the LF ending. They also carry the name of their class.
        for (const generated_test& t : set.tests)
            tests.secret.push_back(
                {"generated " + t.name, test_name_of(t.name), t.bytes, answer_with_lf(t.answer), t.class_name});
    }
    // The samples must pass the validator without the bounds, which only the secret
    // tests carry.
    for (const auto& [origin, input] : samples) {
        // The slot is added first and filled in place, so `back()` is the test at hand both in the
        // call and when the name is set. The empty braces stand for default bounds.
        tests.samples.emplace_back();
        if (std::string why = make_package_test(origin, input, {}, tests.samples.back()); !why.empty()) return why;
        // The bundled sample's origin is a phrase and no path, so it gets a fixed name; taking a
        // stem from it would put "the bundled sample" into the package as a file name.
        tests.samples.back().name = r.samples_dir ? test_name_of(origin) : "001";
    }
    for (const auto& [origin, input] : secret) {
        tests.secret.emplace_back();
        if (std::string why = make_package_test(origin, input, r.bounds, tests.secret.back()); !why.empty()) return why;
        // Only the last extension is cut off: a/038-heavy.in becomes 038-heavy, and x.y.in becomes
        // x.y.
        tests.secret.back().name = test_name_of(origin);
    }
    // Runs once all names are set, so it covers names from files and from the generator alike.
    if (is_kattis(r.form))
        for (const auto* group : {&tests.samples, &tests.secret})
            for (const package_test& t : *group)
                if (const std::string why = test_name_fault(t.name); !why.empty()) return t.origin + ": " + why;
    // The call both takes the repeats out of `tests.secret` and returns where they came from. With
    // the bundled sample, a secret test with the same input is dropped and named on standard
    // error.
    if (!r.sample_in_secret) {
        for (const std::string& origin : samples_left_out(tests, tests.secret))
            std::fprintf(stderr, "%s: %s: a sample's input, left out of the secret tests (--sample-in-secret keeps it)\n",
                         PROGRAM, origin.c_str());
        // Reached when the secret tests do nothing but repeat samples; a package without secret
        // tests would judge nothing beyond them.
        if (tests.secret.empty()) return "every test is a sample's input: no secret test is left";
    }
    return "";
}

}  // namespace

// Nothing is put at the output path before write_package near the end, so the earlier returns have
// nothing to clean up there.
int package_command(const std::vector<std::string>& args) {
    package_request r;
    bool help = false;
    if (const std::string why = parse(args, r, help); !why.empty()) return bad_command_line(PROGRAM, why);
    if (help) return print_text(std::string(USAGE) + BOUND_FLAGS_USAGE);  // no --crlf: LF only
    // The form follows the ending of the path, except for CMS. The same value steers the zip
    // check, the writing and the closing message.
    const package_form form = r.form == format::cms ? package_form::directory : form_of_path(*r.out);
    // Whether zip files can be written depends on the build, so this is asked before the slow
    // steps and only when a zip is wanted.
    if (form == package_form::zip && !zip_supported()) return failure(*r.out + ": " + NO_ZIP_ARCHIVES);
    if (const std::string why = taken_path_fault(*r.out); !why.empty()) return failure(why);  // before any work

    task_description task;
    task.name = is_kattis(r.form) ? kattis_short_name(*r.out) : r.name.value_or(std::string(DEFAULT_NAME));
    task.title = r.title.value_or(std::string(DEFAULT_TITLE));
    task.time_limit = r.time_limit.value_or("");
    // Zero, like the empty texts around it, says that the option was not given and leaves the
    // default to the format's builder.
    task.memory_limit_mib = r.memory_limit.value_or(0);
    // Made from the same bounds that the secret tests are checked against, so the flags recorded
    // in the package and its tests agree.
    task.validator_flags = bound_flags_text(r.bounds);
    task.license = r.license.value_or("");
    task.author = r.author.value_or("");
    task.source = r.source.value_or("");
    task.strict_output = r.strict_output;
    statement_file statement;
    if (const std::string why = read_statement(r, statement); !why.empty()) return failure(why);

    // The programs first: a build that cannot ship them stops before any work. (A
    // Polygon package ships sources only.)
    std::vector<std::string> names = is_kattis(r.form)          ? std::vector<std::string>{"validator", "checker-kattis"}
                                     : r.form == format::cms    ? std::vector<std::string>{"checker-cms"}
                                                                : std::vector<std::string>{};
    // Runs parallel to `names`: `programs[k]` holds the bytes of the program `names[k]`. The
    // builder calls below pick by position, validator then checker for Kattis and the one checker
    // for CMS, so a change of order in `names` must be made there too.
    std::vector<std::string> programs(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        // load_static_program reports the path as well, but only the bytes are used here.
        std::string path;
        if (const std::string why = load_static_program(names[k], path, programs[k]); !why.empty()) return failure(why);
    }

    task_tests tests;
    if (const std::string why = tests_of(r, tests); !why.empty()) return failure(why + "; nothing written");

    // Has to follow tests_of, whose samples and answers it prints. A statement that cannot be laid
    // out gives a warning here and never stops the command.
    make_statement(r, statement, tests, task);
    if (task.time_limit == "auto")
        if (const std::string why = auto_time_limit(tests, task); !why.empty()) return failure(why + "; nothing written");
    // CMS and Polygon get a value too, but only the Kattis builder is handed it.
    const kattis_version version = r.form == format::kattis ? kattis_version::legacy : kattis_version::v2025_09;
    // Becomes true at the first test that a solution in doubles gets wrong, and the remaining
    // tests are then not tried. Doubles hold whole numbers exactly only up to 2^53:
    // 9007199254740993 turns into 9007199254740992.
    bool double_fails = false;
    for (const auto* group : {&tests.samples, &tests.secret})
        for (const package_test& t : *group) double_fails = double_fails || double_solution_fails(t.input, t.answer);
    // A warning only. CMS is left out because its builder takes no such wrong solution; the other
    // two are told through `double_fails` whether to include one.
    if (r.form != format::cms && !double_fails)
        std::fprintf(stderr, "%s: no test tells the task solved in doubles apart, which problemtools would report as a "
                             "wrong answer accepted: the package has no %s\n",
                     PROGRAM, r.form == format::polygon ? "wrong-answer solution" : "submissions/wrong_answer/");
    package_files files;
    // The Polygon builder can fail and fills `files` through its last parameter, while the other
    // two return the files directly.
    if (r.form == format::polygon) {
        if (const std::string why = polygon_package(task, tests, double_fails, files); !why.empty()) return failure(why);
    } else {
        // Only the chosen arm is evaluated, so `programs[1]` is not touched for CMS, where the
        // list has a single entry.
        files = is_kattis(r.form) ? kattis_package(task, tests, {programs[0], programs[1], double_fails}, version)
                                  : cms_package(task, tests, programs[0]);
    }
    if (const std::string why = write_package(files, *r.out, form); !why.empty()) return failure(why);
    const char* version_text = r.form == format::kattis_2025_09 ? ", version 2025-09" : "";
    const bool cms = r.form == format::cms;
    // The opening bracket is part of the kind and the closing one is added after the version, both
    // left out for CMS. Examples are "sum2.zip: a Kattis problem package (zip, version 2025-09)
    // with 1 sample and 40 tests" and "t: a CMS task with 1 sample and 40 tests". The second
    // number counts secret tests only.
    std::printf("%s: %s%s%s with %zu sample%s and %zu tests\n", r.out->c_str(),
                cms                                  ? "a CMS task"
                : r.form == format::polygon          ? (form == package_form::zip ? "a Polygon package (zip"
                                                                                  : "a Polygon package (directory")
                : form == package_form::zip          ? "a Kattis problem package (zip"
                                                     : "a Kattis problem package (directory",
                cms ? "" : version_text, cms ? "" : ")", tests.samples.size(), tests.samples.size() == 1 ? "" : "s",
                tests.secret.size());
    return 0;
}

}  // namespace organiser
