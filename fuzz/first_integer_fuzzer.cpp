// The checker's reading of the first integer of two files, against a simple model of
// the same rule that holds each file whole in memory.
//
// Input: one byte that splits the rest into the contestant's file and the answer file.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "first_integer.h"
#include "first_integer_model.h"

using namespace checker::testing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
    const size_t split = rest.size() * data[0] / 255;
    const std::string a = rest.substr(0, split), b = rest.substr(split);

    std::istringstream sa(a), sb(b);
    const checker::comparison r = checker::compare_first_integers(sa, sb);
    const model_integer ma = model(a), mb = model(b);
    if (r.equal != model_equal(ma, mb)) std::abort();
    if (checker::shown_value(r.contestant) != model_shown(ma) || checker::shown_value(r.answer) != model_shown(mb))
        std::abort();
    if (!r.equal && checker::mismatch_line(r) != model_mismatch(ma, mb)) std::abort();
    if (r.contestant.read_failed || r.answer.read_failed) std::abort();
    return 0;
}
