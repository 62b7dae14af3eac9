// derivative-judge package: the whole task for a judging system in one command, a
// Kattis problem package (a zip, or a directory), a CMS task directory or a Polygon
// package (a zip, or a directory), built in memory and written whole or not at all.

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>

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
#include "generate/generated_set.h"
#include "package/zip_archive.h"

namespace organiser {

namespace {

const char* const PROGRAM = "derivative-judge package";

const char* const USAGE =
    "usage: derivative-judge package --format kattis|cms|polygon (--tests DIR | --seed S [--count N]) [BOUNDS]\n"
    "           [--samples DIR] [--name NAME] [--title TEXT] [--time-limit SECONDS] [--statement FILE]\n"
    "           --out PATH\n"
    "\n"
    "Makes the task for a judging system: every test checked by the validator's rules\n"
    "within the bounds (an invalid one stops the command with its reason), its answer\n"
    "made by the solver's library with an LF line end, and the statically linked\n"
    "programs that the system runs.\n"
    "\n"
    "  --format kattis     a Kattis problem package, which DOMjudge imports as it is: a zip\n"
    "                      when PATH ends in .zip, else a directory\n"
    "  --format cms        a CMS task directory in the italy_yaml format\n"
    "  --format polygon    a Polygon package, which Codeforces, ejudge, CMS and (converted)\n"
    "                      DOMjudge import: a zip when PATH ends in .zip, else a directory\n"
    "  --tests DIR         the tests: DIR's .in files, in the order of their names\n"
    "  --seed S            the tests: the generator's set of seed S (--count N tests, 40 by\n"
    "                      default), as derivative-judge generate makes it\n"
    "  --samples DIR       the samples: DIR's .in files (the bundled sample, 12 3, by default)\n"
    "  --name NAME         cms, polygon: the task's short name, letters, digits, '-' and '_'\n"
    "                      (derivative); Kattis and DOMjudge take it from PATH's file name\n"
    "  --title TEXT        the title shown to contestants (Derivative)\n"
    "  --time-limit S      seconds (cms, polygon: 1 by default; kattis: the system's own default)\n"
    "  --statement FILE    the statement: a PDF (copied as it is), LaTeX when FILE ends in\n"
    "                      .tex, plain text otherwise; by default the task in this system's\n"
    "                      words. It goes into the package as a PDF (kattis:\n"
    "                      problem_statement/problem.pdf, cms: statement/statement.pdf,\n"
    "                      polygon: statements/.pdf/english/problem.pdf), for kattis also as\n"
    "                      problem.en.tex and problem.html, and for polygon as problem.html\n"
    "  --out PATH          where the package goes; nothing may be there yet\n"
    "\n"
    "Exit status: 0 when the package is written, 1 when a test is invalid or the package\n"
    "cannot be made or written (nothing is left at PATH), 2 for a bad command line.\n"
    "\n"
    "Bounds, as the validator takes them (recorded as the package's validator flags):\n";

enum class format { kattis, cms, polygon };

struct package_request {
    std::optional<format> form;
    std::optional<std::string> tests_dir, samples_dir, name, title, time_limit, statement, out;
    std::optional<uint64_t> seed;
    std::optional<uint64_t> count;
    test_bounds bounds;
};

int failure(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
    return 1;
}

// Empty, or why the command line cannot be taken; fills `r`.
std::string parse(const std::vector<std::string>& args, package_request& r, bool& help) {
    for (size_t i = 0; i < args.size();) {
        const std::string& arg = args[i];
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
        static const char* const VALUED[] = {"--format", "--tests", "--seed", "--count", "--samples", "--name",
                                             "--title", "--time-limit", "--statement", "--out"};
        if (std::find(std::begin(VALUED), std::end(VALUED), arg) == std::end(VALUED))
            return "unknown argument '" + arg + "'";
        if (i + 1 == args.size()) return arg + " needs a value";
        const std::string& value = args[i + 1];
        i += 2;
        if (arg == "--format") {
            if (value != "kattis" && value != "cms" && value != "polygon")
                return "--format takes kattis, cms or polygon, not '" + value + "'";
            r.form = value == "kattis" ? format::kattis : value == "cms" ? format::cms : format::polygon;
        } else if (arg == "--seed" || arg == "--count") {
            uint64_t n;
            const uint64_t limit = arg == "--seed" ? std::numeric_limits<uint64_t>::max() : MAX_TEST_COUNT;
            if (!parse_count(value, limit, n) || (arg == "--count" && n == 0))
                return arg == "--seed" ? "--seed takes a whole number from 0 to 2^64 - 1, not '" + value + "'"
                                       : "--count takes a number of tests from 1 to 9999, not '" + value + "'";
            (arg == "--seed" ? r.seed : r.count) = n;
        } else {
            std::optional<std::string>& slot = arg == "--tests"     ? r.tests_dir
                                               : arg == "--samples" ? r.samples_dir
                                               : arg == "--name"    ? r.name
                                               : arg == "--title"   ? r.title
                                               : arg == "--time-limit" ? r.time_limit
                                               : arg == "--statement"  ? r.statement
                                                                       : r.out;
            if (value.empty()) return arg + " needs a value";
            slot = value;
        }
    }
    if (!r.form) return "--format is missing";
    if (!r.out) return "--out is missing";
    while (r.out->size() > 1 && r.out->back() == '/') r.out->pop_back();  // cms-task/ is cms-task
    if (r.tests_dir.has_value() == r.seed.has_value()) return "give the tests with either --tests DIR or --seed S";
    if (r.count && !r.seed) return "--count goes with --seed";
    if (r.bounds.crlf) return "--crlf: a package's tests end in LF, as judging systems want them";
    if (const std::string c = contradiction_in(r.bounds); !c.empty()) return c;
    if (r.name && *r.form == format::kattis)
        return "--name is the key of a CMS task and a Polygon problem; a Kattis or DOMjudge problem takes its short name from the "
               "name of its zip or directory: name PATH instead";
    if (r.name)
        if (const std::string why = short_name_fault(*r.name); !why.empty()) return "--name: " + why;
    if (r.title)
        if (const std::string why = title_fault(*r.title); !why.empty()) return "--title: " + why;
    if (r.time_limit) {
        decimal d;
        if (!is_positive_decimal_text(*r.time_limit) || !parse_decimal(*r.time_limit, d))
            return "--time-limit takes a number of seconds above 0 such as 1 or 2.5, not '" + *r.time_limit + "'";
        r.time_limit = decimal_text(d);
        uint64_t ms;
        if (*r.form == format::polygon)
            if (const std::string why = polygon_time_limit_ms(*r.time_limit, ms); !why.empty()) return "--time-limit: " + why;
    }
    if (*r.form == format::cms && form_of_path(*r.out) == package_form::zip)
        return "--format cms makes a directory, and " + *r.out + " ends in .zip";
    return "";
}

// An organiser's statement, read before any work: LaTeX, plain text or a PDF.
struct statement_file {
    enum kind { none, latex, text, pdf } form = none;
    std::string bytes;
};

std::string read_statement(const package_request& r, statement_file& file) {
    if (!r.statement) return "";
    if (std::string why = read_file(*r.statement, file.bytes); !why.empty()) return why;
    const bool latex = r.statement->size() > 4 && r.statement->compare(r.statement->size() - 4, 4, ".tex") == 0;
    file.form = file.bytes.rfind("%PDF-", 0) == 0 ? statement_file::pdf
                : latex                           ? statement_file::latex
                                                  : statement_file::text;
    if (*r.form == format::cms && file.form != statement_file::pdf && r.statement->ends_with(".pdf"))
        return *r.statement + ": not a PDF (it does not begin with %PDF-)";
    return "";
}

// The statement in every form the package holds, from one source: problem.en.tex,
// the PDF and the HTML page. An organiser's PDF is copied as it is, and the LaTeX and
// the HTML are then the task's own text.
void make_statement(const package_request& r, const statement_file& file, const task_tests& tests,
                    task_description& task) {
    std::vector<statement_sample> samples;
    for (const package_test& t : tests.samples) samples.push_back({t.input, t.answer});
    const statement_source source = file.form == statement_file::latex ? latex_statement_source(task.title, file.bytes, samples)
                                    : file.form == statement_file::text ? plain_statement_source(task.title, file.bytes, samples)
                                                                        : task_statement_source(task.title, r.bounds, samples);
    task.statement = file.form == statement_file::latex ? file.bytes : statement_latex(source);
    task.statement_html = statement_html(source);
    if (file.form == statement_file::pdf) {
        task.statement_pdf = file.bytes;
    } else if (const std::string why = statement_pdf(source, task.statement_pdf); !why.empty()) {
        std::fprintf(stderr, "%s: %s; the package holds no statement.pdf\n", PROGRAM, why.c_str());
    }
}

std::string tests_of(const package_request& r, task_tests& tests) {
    std::vector<std::pair<std::string, std::string>> samples{{"the bundled sample", BUNDLED_SAMPLE}}, secret;
    if (r.samples_dir) {
        samples.clear();
        if (std::string why = read_test_directory(*r.samples_dir, samples); !why.empty()) return why;
    }
    if (r.tests_dir) {
        if (std::string why = read_test_directory(*r.tests_dir, secret); !why.empty()) return why;
    } else {
        // The generator keeps only tests that the validator passed within these bounds,
        // and keeps the answers that validation made.
        const test_set set = generate_test_set(*r.seed, int(r.count.value_or(DEFAULT_TEST_COUNT)), r.bounds);
        for (const std::string& shortfall : set.shortfalls) std::fprintf(stderr, "%s: %s\n", PROGRAM, shortfall.c_str());
        if (set.tests.empty()) return "no test within the bounds";
        for (const generated_test& t : set.tests)
            tests.secret.push_back({"generated " + t.name, t.bytes, answer_with_lf(t.answer), t.class_name});
    }
    // The samples must pass the validator without the bounds, which only the secret
    // tests carry.
    for (const auto& [origin, input] : samples) {
        tests.samples.emplace_back();
        if (std::string why = make_package_test(origin, input, {}, tests.samples.back()); !why.empty()) return why;
    }
    for (const auto& [origin, input] : secret) {
        tests.secret.emplace_back();
        if (std::string why = make_package_test(origin, input, r.bounds, tests.secret.back()); !why.empty()) return why;
    }
    return "";
}

}  // namespace

int package_command(const std::vector<std::string>& args) {
    package_request r;
    bool help = false;
    if (const std::string why = parse(args, r, help); !why.empty()) return bad_command_line(PROGRAM, why);
    if (help) return print_text(std::string(USAGE) + BOUND_FLAGS_USAGE);
    const package_form form = *r.form == format::cms ? package_form::directory : form_of_path(*r.out);
    if (form == package_form::zip && !zip_supported()) return failure(*r.out + ": " + NO_ZIP_ARCHIVES);
    if (const std::string why = taken_path_fault(*r.out); !why.empty()) return failure(why);  // before any work

    task_description task;
    task.name = r.name.value_or(std::string(DEFAULT_NAME));
    task.title = r.title.value_or(std::string(DEFAULT_TITLE));
    task.time_limit = r.time_limit.value_or("");
    task.validator_flags = bound_flags_text(r.bounds);
    statement_file statement;
    if (const std::string why = read_statement(r, statement); !why.empty()) return failure(why);

    // The programs first: a build that cannot ship them stops before any work.
    // (A Polygon package ships sources only.)
    std::vector<std::string> names = *r.form == format::kattis ? std::vector<std::string>{"validator", "checker-kattis"}
                                     : *r.form == format::cms  ? std::vector<std::string>{"checker-cms"}
                                                               : std::vector<std::string>{};
    std::vector<std::string> programs(names.size());
    for (size_t k = 0; k < names.size(); ++k) {
        std::string path;
        if (const std::string why = load_static_program(names[k], path, programs[k]); !why.empty()) return failure(why);
    }

    task_tests tests;
    if (const std::string why = tests_of(r, tests); !why.empty()) return failure(why + "; nothing written");

    make_statement(r, statement, tests, task);
    package_files files;
    if (*r.form == format::polygon) {
        if (const std::string why = polygon_package(task, tests, files); !why.empty()) return failure(why);
    } else {
        files = *r.form == format::kattis ? kattis_package(task, tests, {programs[0], programs[1]})
                                          : cms_package(task, tests, programs[0]);
    }
    if (const std::string why = write_package(files, *r.out, form); !why.empty()) return failure(why);
    const char* const kind = *r.form == format::cms ? "a CMS task" : *r.form == format::kattis ? "a Kattis problem package"
                                                                                               : "a Polygon package";
    std::printf("%s: %s%s with %zu sample%s and %zu tests\n", r.out->c_str(), kind,
                *r.form == format::cms        ? ""
                : form == package_form::zip   ? " (zip)"
                                              : " (directory)",
                tests.samples.size(), tests.samples.size() == 1 ? "" : "s", tests.secret.size());
    return 0;
}

}  // namespace organiser
