// verify for the Polygon package format: problem.xml read with libxml2 as the importers
// read it (the names, the testset with its limits, count and path patterns, the files
// it names), the tests by the patterns with LF line ends, every answer remade, and the
// package's own checker and validator compiled from their sources with g++ beside the
// package's testlib.h, as CMS's loader and Polygon2DOMjudge compile them, and run on
// every test.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <optional>
#include <set>

#include "command_line/command_line.h"
#include "package/polygon_package.h"
#include "package/task_text.h"
#include "verify/package_verify.h"

#if DERIVATIVE_JUDGE_XML
#include <libxml/parser.h>
#include <libxml/tree.h>
#endif

namespace organiser {

namespace {

#if DERIVATIVE_JUDGE_XML

// A test count well beyond what a task has, so that a mistyped one is refused before
// it is used.
constexpr uint64_t TEST_COUNT_LIMIT = 999999;

// problem.xml as its importers use it: the values verify checks, each as its text.
struct problem_xml {
    // An element or attribute that is absent leaves its text empty, so a missing time-limit is
    // judged by the same test as a mistyped one.
    std::string short_name, title;
    // True only when both attributes are present and empty; an absent one does not count as
    // standard input or output.
    bool standard_io = false;  // <judging input-file="" output-file="">
    std::string testset, time_limit, memory_limit, test_count, input_pattern, answer_pattern;
    uint64_t tests_listed = 0;       // <test> elements of the testset
    std::set<uint64_t> samples;      // the numbers of those with sample="true", from 1
    std::vector<std::string> paths;  // of every file that it names (statements, sources, resources)
    // Empty when problem.xml names no such source. The checker is then a fault, while the
    // validator is merely not run.
    std::string checker_source, validator_source;
    std::vector<std::string> solution_tags;
};

// The type is compared first because text and comment nodes carry names too ("text", "comment").
// The name is matched with its case and without any namespace prefix.
bool named(const xmlNode* node, const char* name) {
    return node->type == XML_ELEMENT_NODE && xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
}

// Looks at direct children only and returns the first match. A null node gives null, so calls can
// be nested through several levels, and one missing element anywhere makes the whole chain null.
const xmlNode* child(const xmlNode* node, const char* name) {
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next)
        if (named(c, name)) return c;
    return nullptr;
}

// The attribute's value; `present` says whether it is there at all.
std::string attribute(const xmlNode* node, const char* name, bool* present = nullptr) {
    // libxml2 allocates the value it returns, so it is copied into a string and freed here. An
    // absent attribute and an empty one both give "", which is why `present` exists.
    xmlChar* value = node ? xmlGetProp(node, reinterpret_cast<const xmlChar*>(name)) : nullptr;
    if (present) *present = value != nullptr;
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// Gathers the text of the node and everything below it, untrimmed: blanks around a number or a
// path pattern stay in the string that is later parsed or compared.
std::string content(const xmlNode* node) {
    xmlChar* value = node ? xmlNodeGetContent(node) : nullptr;
    std::string text = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return text;
}

// The paths of the <source> and <file> elements below node.
void named_paths(const xmlNode* node, std::vector<std::string>& paths) {
    // Recurses through every level, since sources sit at different depths below <assets>. The
    // parser's own nesting limit, which no option here lifts, bounds the depth.
    for (const xmlNode* c = node ? node->children : nullptr; c; c = c->next) {
        if (c->type != XML_ELEMENT_NODE) continue;
        // A <statement> carries its path on itself, so it is taken as well. Elements with other
        // names are only descended into. A path named twice is kept twice.
        if (named(c, "source") || named(c, "file") || named(c, "statement")) {
            bool present;
            const std::string path = attribute(c, "path", &present);
            if (present) paths.push_back(path);
        }
        named_paths(c, paths);
    }
}

// Empty, with what problem.xml says in `x`; else why it cannot be read. No network,
// no DTD and no entity of it is taken: a package's XML is data, never a reference to
// other files.
std::string read_problem_xml(const std::string& bytes, problem_xml& x) {
    // xmlReadMemory takes the length as an int; a larger size would be narrowed by the cast below
    // to a wrong or negative length.
    if (bytes.size() > size_t(std::numeric_limits<int>::max())) return "too large to be read";
    xmlDoc* doc = xmlReadMemory(bytes.data(), int(bytes.size()), "problem.xml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) {
        // The error is read straight after the failed parse, because libxml2 keeps only the last
        // one. Its messages end with a newline, which first_line cuts so that the fault stays one
        // line.
        const xmlError* e = xmlGetLastError();
        return "not well-formed XML" +
               (e && e->message ? ": line " + std::to_string(e->line) + ": " + first_line(e->message) : std::string());
    }
    // From here each outcome goes through `why` to the single xmlFreeDoc below. What is put in `x`
    // is copied into strings, so nothing in it points into the freed document.
    std::string why;
    const xmlNode* root = xmlDocGetRootElement(doc);
    // intSubset is set when the document has a DOCTYPE. Without XML_PARSE_NOENT the parser leaves
    // entity references unexpanded, so such a document is refused rather than read with gaps.
    if (doc->intSubset) {
        why = "a document type declaration; problem.xml needs none, and its entities are not read";
    } else if (!root || !named(root, "problem")) {
        why = "its root element is not <problem>";
    } else {
        x.short_name = attribute(root, "short-name");
        // Only the first <name> is read; titles in further languages are not looked at.
        x.title = attribute(child(child(root, "names"), "name"), "value");
        const xmlNode* judging = child(root, "judging");
        bool in = false, out = false;
        // The calls run from left to right, so `in` and `out` are set before they are tested at
        // the end. With no <judging> element both stay false and so does the result.
        x.standard_io = attribute(judging, "input-file", &in).empty() &&
                        attribute(judging, "output-file", &out).empty() && in && out;
        // Takes the first <testset>. If there is none, the reads below give empty texts and no
        // tests, which verify_polygon turns into faults.
        const xmlNode* testset = child(judging, "testset");
        x.testset = attribute(testset, "name");
        x.time_limit = content(child(testset, "time-limit"));
        x.memory_limit = content(child(testset, "memory-limit"));
        x.test_count = content(child(testset, "test-count"));
        x.input_pattern = content(child(testset, "input-path-pattern"));
        x.answer_pattern = content(child(testset, "answer-path-pattern"));
        // Walks the siblings of the first <test>, passing over the text nodes between them. The
        // count is raised before a sample is recorded, so a sample flag on the first and third of
        // five tests gives samples {1, 3} and tests_listed 5.
        for (const xmlNode* t = child(child(testset, "tests"), "test"); t; t = t->next) {
            if (!named(t, "test")) continue;
            ++x.tests_listed;
            if (attribute(t, "sample") == "true") x.samples.insert(x.tests_listed);
        }
        named_paths(child(root, "statements"), x.paths);
        named_paths(child(root, "files"), x.paths);
        const xmlNode* assets = child(root, "assets");
        named_paths(assets, x.paths);
        x.checker_source = attribute(child(child(assets, "checker"), "source"), "path");
        x.validator_source = attribute(child(child(child(assets, "validators"), "validator"), "source"), "path");
        for (const xmlNode* s = child(child(assets, "solutions"), "solution"); s; s = s->next)
            if (named(s, "solution")) x.solution_tags.push_back(attribute(s, "tag"));
    }
    xmlFreeDoc(doc);
    return why;
}

// The path of a program on PATH, or empty.
std::string on_path(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    // The `<=` lets a trailing colon yield one last, empty entry. An empty entry means the current
    // directory: "/bin:" is searched as "/bin" and then ".".
    for (size_t start = 0; start <= dirs.size();) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string dir = end == start ? "." : dirs.substr(start, end - start);
        const std::string candidate = dir + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

// A source of the package compiled as the importers compile it, g++ at its own
// default standard with the package's testlib.h beside the source: a program to run,
// or a fault.
runnable compiled(const scratch_dir& scratch, const package_files& files, const std::string& source,
                  const std::string& name, fault_list& faults) {
    // Each early return hands back a runnable whose path is still empty. That is the sign by which
    // verify_polygon leaves out its runs, so `path` is set only after g++ has succeeded.
    runnable program;
    program.package_path = source;
    const package_file* f = find_file(files, source);
    const package_file* testlib = find_file(files, POLYGON_TESTLIB);
    if (!f) {
        faults.push_back(source + ": missing; problem.xml names it");
        return program;
    }
    // verify_polygon has already listed the missing testlib.h, so nothing is added here, or the
    // same cause would be reported again for both programs.
    if (!testlib) return program;  // its own fault
    // Looked up once per process; the second program compiled reuses the answer, an empty one
    // included.
    static const std::string compiler = on_path("g++");
    if (compiler.empty()) {
        faults.push_back(source + ": not compiled: g++ is not on PATH, and the importers compile it with g++");
        return program;
    }
    // `name` has to differ between calls on one scratch directory, since mkdir fails on an
    // existing one. The binary takes the bare name beside it, so "check" gives check-source/ and
    // check.
    const std::string dir = scratch.path + "/" + name + "-source";
    if (::mkdir(dir.c_str(), 0700) != 0) {
        faults.push_back(source + ": no scratch directory to compile it in");
        return program;
    }
    const std::string code = dir + "/" + name + ".cpp";
    // The copies get names chosen here, not the package's path. With testlib.h in the same
    // directory, a quoted include of it in the source finds it without an -I option.
    scratch_file(scratch, name + "-source/" + name + ".cpp", f->bytes);
    scratch_file(scratch, name + "-source/testlib.h", testlib->bytes);
    const std::string binary = scratch.path + "/" + name;
    // The arguments go to g++ as a vector, with no shell to interpret them. A compiler still
    // running at run_program's default bound is killed and has exit status -1, which the next test
    // counts as not compiling.
    const program_outcome o = run_program({compiler, "-x", "c++", "-O2", "-o", binary, code}, "/dev/null",
                                          scratch.path + "/compiler.out", scratch.path + "/compiler.err");
    if (!o.started || o.exit_status != 0) {
        faults.push_back(source + ": g++ does not compile it beside " + POLYGON_TESTLIB + ": " +
                         (o.started ? first_line(o.errors) : o.failure));
        return program;
    }
    program.path = binary;
    return program;
}

// `value` is compared only once parse_count has accepted the text, so a well-formed "0" is refused
// here and not by the parser.
bool positive_whole(const std::string& text, uint64_t limit, uint64_t& value) {
    return parse_count(text, limit, value) && value > 0;
}

#endif

}  // namespace

// Works from the cheap to the costly: names, problem.xml, the files it names, the tests directory,
// then compiling and running. Faults are gathered as far as possible; it returns early only where
// the later checks would have nothing to work on or would repeat one cause many times.
verify_result verify_polygon(const package_files& files) {
    verify_result result;
    fault_list& faults = result.faults;
    check_names(files, faults);
#if !DERIVATIVE_JUDGE_XML
    faults.push_back("problem.xml: this derivative-judge was built without libxml2, and reads no Polygon package");
    return result;
#else
    const package_file* xml_file = find_file(files, "problem.xml");
    problem_xml x;
    if (!xml_file) {
        faults.push_back("problem.xml: missing; every Polygon package has one");
        return result;
    }
    // Every check below rests on the values in `x`, so an unreadable problem.xml ends the
    // verification with this one fault.
    if (const std::string why = read_problem_xml(xml_file->bytes, x); !why.empty()) {
        faults.push_back("problem.xml: " + why);
        return result;
    }
    const auto fault = [&](const std::string& what) { faults.push_back("problem.xml: " + what); };
    if (const std::string why = short_name_fault(x.short_name); !why.empty()) fault("short-name: " + why);
    if (x.title.empty()) fault("no <names><name value=...>; the importers take the title from it");
    if (!x.standard_io)
        fault("<judging> without input-file=\"\" and output-file=\"\": the tests are on standard input and output");
    // Receives the two limits only because positive_whole needs somewhere to put them. Their
    // ranges are checked, but the runs below do not use them.
    uint64_t n = 0;
    if (x.testset != "tests")
        fault("the testset is named '" + x.testset +
              "', not tests; CMS's loader reads its tests from the directory of that name");
    if (!positive_whole(x.time_limit, POLYGON_TIME_LIMIT_MS_MAX, n))
        fault("time-limit '" + x.time_limit + "' is not a number of milliseconds above 0");
    if (!positive_whole(x.memory_limit, std::numeric_limits<uint64_t>::max(), n))
        fault("memory-limit '" + x.memory_limit + "' is not a number of bytes above 0");
    uint64_t count = 0;
    if (!positive_whole(x.test_count, TEST_COUNT_LIMIT, count))
        fault("test-count '" + x.test_count + "' is not a number of tests above 0");
    if (count != x.tests_listed)
        fault("test-count " + x.test_count + ", but the testset lists " + std::to_string(x.tests_listed) + " tests");
    // CMS's loader reads TESTSET/NN and TESTSET/NN.a whatever the patterns say: they must say so too.
    if (x.input_pattern != POLYGON_INPUT_PATTERN || x.answer_pattern != POLYGON_ANSWER_PATTERN) {
        // The tests below are looked up by the two constants, not by the package's own patterns.
        // Going on after a mismatch would report the tests as missing on top of this fault.
        fault("the path patterns are '" + x.input_pattern + "' and '" + x.answer_pattern + "', not " +
              POLYGON_INPUT_PATTERN + " and " + POLYGON_ANSWER_PATTERN + ", where CMS's loader reads the tests");
        return result;
    }
    for (const std::string& path : x.paths)
        if (!find_file(files, path)) fault("names " + path + ", which the package does not hold");
    if (x.checker_source.empty())
        fault("no <assets><checker><source>: without it the importers compare outputs byte for byte");
    if (std::find(x.solution_tags.begin(), x.solution_tags.end(), "main") == x.solution_tags.end())
        fault("no solution tagged main");
    // This is the fault that `compiled` relies on when it returns without a word for lack of
    // testlib.h.
    if (!find_file(files, POLYGON_TESTLIB))
        faults.push_back(std::string(POLYGON_TESTLIB) +
                         ": missing; the checker and the validator are written against it");
    if (const package_file* pdf = find_file(files, POLYGON_PDF); !pdf || pdf->bytes.rfind("%PDF-", 0) != 0)
        faults.push_back(
            std::string(POLYGON_PDF) +
            (pdf ? ": not a PDF" : ": missing; CMS's loader and Polygon2DOMjudge take the statement from it"));

    std::set<std::string> expected;
    // The count may be as high as 999999 while the package is small. The bound keeps this set to
    // at most two names for each file in the package.
    for (uint64_t k = 1; k <= std::min(count, uint64_t(files.size())); ++k) {
        expected.insert(polygon_test_path(POLYGON_INPUT_PATTERN, k));
        expected.insert(polygon_test_path(POLYGON_ANSWER_PATTERN, k));
    }
    // Anything under tests/ that is not an input or answer of a counted test is a fault: with a
    // test-count of 3, the files of a fourth test are reported here.
    for (const package_file& f : files) {
        if (!f.path.starts_with("tests/")) continue;
        if (const std::string why = line_end_fault(f); !why.empty()) faults.push_back(f.path + ": " + why);
        if (!expected.count(f.path))
            faults.push_back(f.path + ": not one of the test-count tests of the path patterns");
    }
    if (count > files.size()) return result;  // the count's own fault: not one fault per missing file

    // Made only after the checks that need no disk. It is removed when the function returns, so
    // the compiled programs and test files must not be used beyond it.
    scratch_dir scratch;
    if (scratch.path.empty()) {
        faults.push_back("no scratch directory for the runs of the checker and the validator could be made");
        return result;
    }
    // An empty runnable stands for a program that is not named. It has the same empty path as one
    // that failed to compile, so the loop tests one condition for both.
    runnable checker =
        x.checker_source.empty() ? runnable{} : compiled(scratch, files, x.checker_source, "check", faults);
    runnable validator =
        x.validator_source.empty() ? runnable{} : compiled(scratch, files, x.validator_source, "validator", faults);
    for (uint64_t k = 1; k <= count; ++k) {
        const std::string in_path = polygon_test_path(POLYGON_INPUT_PATTERN, k);
        const std::string out_path = polygon_test_path(POLYGON_ANSWER_PATTERN, k);
        const package_file* in = find_file(files, in_path);
        const package_file* out = find_file(files, out_path);
        // One fault for each test, even when both files are missing: the input is then the one
        // named.
        if (!in || !out) {
            faults.push_back((in ? out_path : in_path) + ": missing; problem.xml counts " + std::to_string(count) +
                             " tests");
            continue;
        }
        check_test_and_answer(*in, *out, faults);

        // The scratch names input, output and answer serve each test in turn, so they must be
        // written before the runs that read them.
        const std::string input = scratch_file(scratch, "input", in->bytes);
        if (!validator.path.empty()) {
            const program_outcome o = run_shipped(validator, {}, input, scratch, faults);
            // `started` is false both when the program could not be started, which run_shipped has
            // reported, and when the run was skipped. Neither counts as a misbehaviour.
            if (o.started && o.exit_status != 0)
                misbehaviour(validator,
                             in_path + ": " + x.validator_source + " " + ending_of(o) + ", not 0 (valid)" +
                                 (o.errors.empty() ? "" : ": " + first_line(o.errors)),
                             faults);
        }
        if (checker.path.empty()) continue;
        const std::optional<std::string> changed = with_first_integer_changed(out->bytes);
        if (!changed) faults.push_back(out_path + ": holds no integer");
        const std::string answer = scratch_file(scratch, "answer", out->bytes);
        // The checker must tell right from wrong, so it runs twice. For an answer "12 5" it must
        // exit with 0 on "12 5" and with 1 on "13 5"; another nonzero code, such as 2, is a fault
        // too.
        const struct {
            std::string output;
            int expected;
            const char* what;
        } outputs[] = {{out->bytes, 0, "the answer itself"},
                       {changed.value_or(""), 1, "the answer with its first integer changed"}};
        for (const auto& c : outputs) {
            if (c.expected == 1 && !changed) continue;
            const std::string output = scratch_file(scratch, "output", c.output);
            // The arguments are in testlib's order for a checker: input, contestant's output,
            // jury's answer. Swapping the last two would make the changed copy the reference.
            const program_outcome o = run_shipped(checker, {input, output, answer}, "/dev/null", scratch, faults);
            if (o.started && o.exit_status != c.expected)
                misbehaviour(checker,
                             out_path + ": " + x.checker_source + " on " + c.what + " " + ending_of(o) + ", not " +
                                 std::to_string(c.expected) + (c.expected == 0 ? " (ok)" : " (wrong answer)") +
                                 (o.errors.empty() ? "" : ": " + first_line(o.errors)),
                             faults);
        }
    }
    // Called once for each program after its last run; the misbehaviours that were counted but not
    // listed are mentioned only here.
    runs_finished(validator, faults);
    runs_finished(checker, faults);
    // The text describes a package without faults, so it holds only when `faults` is empty.
    result.summary = "a Polygon package with " + std::to_string(count) + " tests (" + std::to_string(x.samples.size()) +
                     " sample" + (x.samples.size() == 1 ? "" : "s") +
                     "): every answer remade, the checker and the validator compiled beside testlib.h, the validator "
                     "accepts every test, the checker accepts every answer and refuses it changed";
    return result;
#endif
}

}  // namespace organiser
