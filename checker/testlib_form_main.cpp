// The checker in the form of a checker written against testlib.h: the main of the one
// file (files/check.cpp of a Polygon package) that the build makes of it and of the
// checker's comparison core (cmake/amalgamate.cmake), which judging systems compile
// with their own testlib.h. The verdict is the checker's: the first integers of the
// contestant's output and of the answer compared exactly, by the same code as every
// other adapter. testlib's own protocol does the rest: _ok (accepted), _wa (wrong
// answer), _fail (the answer file cannot be read or holds no integer), each with the
// checker's one-line message.
//
// testlib opens the files and, per system, maps the command line onto them (CMS
// passes the answer before the output; a DOMjudge build gives the output on standard
// input, which its stream may have begun to read): so the contestant's output is read
// through testlib's own stream of it, and the answer from the file that its stream
// names, never from argv.

#include <cstddef>
#include <limits>
#include <streambuf>
#include <string>

#include "judgement.h"

// The comparison core's namespace under the name it bears here (testlib_form_names.h),
// before testlib.h takes the name checker.
namespace core = checker;
#undef checker
#include "testlib.h"

namespace {

// testlib's stream as the standard library's, for the comparison, which reads a
// std::istream: the bytes as testlib gives them, up to its eof(). (A stream buffer is
// the standard library's one way to make an istream of another source.)
class testlib_bytes : public std::streambuf {
public:
    explicit testlib_bytes(InStream& in) : in_(in) {}

private:
    int_type underflow() override {
        std::size_t n = 0;
        while (n < sizeof buffer_ && !in_.eof()) buffer_[n++] = in_.readChar();
        setg(buffer_, buffer_, buffer_ + n);
        return n == 0 ? traits_type::eof() : traits_type::to_int_type(buffer_[0]);
    }

    InStream& in_;
    char buffer_[4096];
};

}  // namespace

int main(int argc, char* argv[]) {
    // Values of any length: testlib would refuse a file beyond its own cap (128 MB).
    ouf.maxFileSize = ans.maxFileSize = std::numeric_limits<std::size_t>::max();
    registerTestlibCmd(argc, argv);
    testlib_bytes bytes(ouf);
    std::istream output(&bytes);
    const core::judgement j =
        core::judge(output, ouf.stdfile ? std::string("standard input") : core::output_file(ouf.name), ans.name);
    // What follows the first integer is not looked at: closed, the output holds no
    // "extra information" for testlib to refuse an accepted answer for.
    ouf.close();
    switch (j.result) {
        case core::outcome::accepted: quitf(_ok, "%s", j.message.c_str());
        case core::outcome::wrong_answer: quitf(_wa, "%s", j.message.c_str());
        case core::outcome::judge_error: break;
    }
    quitf(_fail, "%s", j.message.c_str());
}
