// derivative-judge generate: a seeded set of valid tests, one file each, written
// into a directory that holds no tests yet.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>

#include "command_line/command_line.h"
#include "derivative_judge/commands.h"
#include "generate/generated_set.h"

namespace organiser {

namespace {

namespace fs = std::filesystem;

// Goes from arguments to files in stages, so that most failures happen before the disk is touched:
// the command line is parsed, the target directory inspected, the whole set generated in memory
// and its size judged. Only then is the directory made and each test written. A failed write takes
// back the files of this run.
const char* const PROGRAM = "derivative-judge generate";

const char* const USAGE =
    "usage: derivative-judge generate --seed S [--count N] [--allow-fewer] [BOUNDS] --out DIR\n"
    "\n"
    "Writes N tests (40 by default, at most 9999), each valid within the bounds, into\n"
    "DIR/NNN-CLASS.in, spread over the classes of tests in turn. The same seed and\n"
    "arguments give the same files on every machine. DIR is made when missing; a DIR\n"
    "that already holds .in files is refused, so that no test is overwritten.\n"
    "A class that the bounds leave short is named on standard error, and then nothing\n"
    "is written unless --allow-fewer takes the fewer tests.\n"
    "Exit status: 0 when the tests were written, 1 when fewer than N could be made\n"
    "(without --allow-fewer), none could be, or DIR could not be written, 2 for a bad\n"
    "command line.\n"
    "\n"
    "Bounds, as the validator takes them:\n";

// Returns 1 so that a caller can report and leave in one statement; bad command lines go through
// bad_command_line and its status 2 instead.
int failure(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n", PROGRAM, message.c_str());
    return 1;
}

// A directory without tests in it, or one that does not exist yet: empty; else why not.
std::string unsafe_to_write(const fs::path& dir) {
    std::error_code error;
    // A missing directory is fine, since it is made later, but exists also answers false when the
    // path could not be examined; error tells the two apart.
    if (!fs::exists(dir, error)) return error ? dir.string() + ": " + error.message() : "";
    if (!fs::is_directory(dir, error)) return dir.string() + " is not a directory";
    // Stepping with increment(error) reports a failed read through error rather than an exception,
    // and the loop stops there. Only the top level is searched, and files with other extensions do
    // not matter.
    for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == ".in")
            return dir.string() + " already holds tests (" + it->path().filename().string() +
                   "); the generator writes only into a directory without .in files";
    // Reached with error set when the listing broke off: a directory not read to its end cannot be
    // said to hold no tests.
    return error ? dir.string() + ": " + error.message() : "";
}

}  // namespace

int generate_command(const std::vector<std::string>& args) {
    // Optional because 0 is a valid seed and could not stand for a missing one.
    std::optional<uint64_t> seed;
    uint64_t count = DEFAULT_TEST_COUNT;
    std::optional<std::string> out;
    bool allow_fewer = false;
    test_bounds bounds;
    for (size_t i = 0; i < args.size();) {
        const std::string& arg = args[i];
        if (arg == "--help") return print_text(std::string(USAGE) + BOUND_FLAGS_USAGE + CRLF_FLAG_USAGE);
        std::string error;
        switch (take_bound_flag(args, i, bounds, error)) {
            // i has already been moved past the flag by take_bound_flag, so the loop goes on
            // without a step.
            case flag_taken::yes: continue;
            case flag_taken::bad: return bad_command_line(PROGRAM, error);
            case flag_taken::no: break;
        }
        if (arg == "--allow-fewer") {
            allow_fewer = true;
            ++i;
            continue;
        }
        if (arg != "--seed" && arg != "--count" && arg != "--out")
            return bad_command_line(PROGRAM, "unknown argument '" + arg + "'");
        // Every flag left at this point takes a value, so this one test guards the args[i + 1]
        // below.
        if (i + 1 == args.size()) return bad_command_line(PROGRAM, arg + " needs a value");
        const std::string& value = args[i + 1];
        i += 2;
        if (arg == "--out") {
            if (value.empty()) return bad_command_line(PROGRAM, "--out needs a directory");
            out = value;
        } else if (arg == "--seed") {
            uint64_t s;
            if (!parse_count(value, std::numeric_limits<uint64_t>::max(), s))
                return bad_command_line(PROGRAM, "--seed takes a whole number from 0 to 2^64 - 1, not '" + value + "'");
            // parse_count accepts 0, hence the separate test of count in the next branch; its
            // limit also keeps the later cast to int in range.
            seed = s;
        } else if (!parse_count(value, MAX_TEST_COUNT, count) || count == 0) {
            return bad_command_line(PROGRAM, "--count takes a number of tests from 1 to 9999, not '" + value + "'");
        }
    }
    if (!seed) return bad_command_line(PROGRAM, "--seed is missing");
    if (!out) return bad_command_line(PROGRAM, "--out is missing");
    if (const std::string contradiction = contradiction_in(bounds); !contradiction.empty())
        return bad_command_line(PROGRAM, contradiction);

    const fs::path dir(*out);
    // Before the generation, so that a refused directory costs no work.
    if (const std::string why = unsafe_to_write(dir); !why.empty()) return failure(why);
    const test_set set = generate_test_set(*seed, int(count), bounds);
    // Shortfalls are printed even when --allow-fewer lets the set through, so a smaller set is
    // never silent.
    for (const std::string& shortfall : set.shortfalls) std::fprintf(stderr, "%s: %s\n", PROGRAM, shortfall.c_str());
    if (set.tests.empty()) return failure("no test within the bounds; nothing written");
    if (set.tests.size() < count && !allow_fewer)
        return failure("only " + std::to_string(set.tests.size()) + " of the " + std::to_string(count) +
                       " tests within the bounds; nothing written (--allow-fewer writes them)");

    std::error_code error;
    // A directory that exists already is no error here.
    fs::create_directories(dir, error);
    if (error) return failure(dir.string() + ": " + error.message());
    for (size_t k = 0; k < set.tests.size(); ++k) {
        const fs::path path = dir / set.tests[k].name;
        std::ofstream file(path, std::ios::binary);
        file.write(set.tests[k].bytes.data(), std::streamsize(set.tests[k].bytes.size()));
        // Closing flushes the buffer, so a full disk shows in the stream's state before it is
        // tested.
        file.close();
        // The removal includes test k itself, which may be partly written; the directory stays.
        // Errors of the removal are dropped, as the failed write is the one reported.
        if (!file) {
            // What this run wrote goes again: a set is written whole or not at all.
            for (size_t j = 0; j <= k; ++j) fs::remove(dir / set.tests[j].name, error);
            return failure("cannot write " + path.string());
        }
    }
    std::printf("%zu tests in %s\n", set.tests.size(), dir.string().c_str());
    return 0;
}

}  // namespace organiser
