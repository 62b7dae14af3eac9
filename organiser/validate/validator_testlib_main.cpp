// The validator in the form of a validator written against testlib.h: the main of the
// one file (files/validator.cpp of a Polygon package) that the build makes of it, of
// the validator's rules and of the solver's library (cmake/amalgamate.cmake), which
// judging systems compile with their own testlib.h. The verdict is the validator's:
// the strict form, the package's bounds, and the solver's own run of the test under
// both arithmetic modes, in-process, by the same code as the validator program.
//
// testlib's options (--testset, --group and the like) are its own: the bounds are
// the package's, written into PACKAGE_BOUNDS when the package is made, and they hold
// for the secret tests, as derivative-judge checks them; a test that is byte for byte
// one of the package's samples (PACKAGE_SAMPLES) is checked without them. The test is
// read as bytes, as the validator program reads it, not through testlib's stream,
// which would take a byte FFh for the end of its standard input.

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "validate/input_bounds.h"
#include "validate/validation.h"
#include "testlib.h"

// The package's bounds and samples: derivative-judge package writes them into these
// two lines of the file that it ships (polygon_package.cpp finds each line by its
// text). The bounds as the validator's flags ("--x-min 100 --integer"); the samples
// as their bytes, the list ended by a null.
const char* const PACKAGE_BOUNDS = "";
const char* const PACKAGE_SAMPLES[] = {nullptr};

namespace {

// A valid test is one line of at most 99 bytes, and the rules refuse a longer file at
// its first fault, within these bytes: more is not read.
constexpr size_t TEST_READ_LIMIT = 4096;

bool is_sample(const std::string& bytes) {
    for (const char* const* s = PACKAGE_SAMPLES; *s; ++s)
        if (bytes == *s) return true;
    return false;
}

}  // namespace

int main(int argc, char* argv[]) {
    registerValidation(argc, argv);
    std::vector<std::string> flags;
    std::istringstream words(PACKAGE_BOUNDS);
    for (std::string w; words >> w;) flags.push_back(w);
    organiser::test_bounds bounds;
    for (size_t i = 0; i < flags.size();) {
        std::string error;
        if (organiser::take_bound_flag(flags, i, bounds, error) != organiser::flag_taken::yes)
            quitf(_fail, "the package's bounds '%s': %s", PACKAGE_BOUNDS, error.empty() ? "not a bound" : error.c_str());
    }

    std::string bytes(TEST_READ_LIMIT, '\0');
    bytes.resize(std::fread(&bytes[0], 1, bytes.size(), stdin));
    if (std::ferror(stdin)) quitf(_fail, "standard input cannot be read: %s", std::strerror(errno));
    const organiser::verdict verdict = organiser::validate_test(bytes, is_sample(bytes) ? organiser::test_bounds{} : bounds);
    if (!verdict.valid) quitf(_fail, "%s", verdict.reason.c_str());
    inf.readEof();  // all of it is read: testlib's own account of a validator's end
}
