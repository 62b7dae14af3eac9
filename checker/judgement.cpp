#include "judgement.h"

#include <fstream>
#include <sstream>

#include "first_integer.h"

namespace checker {

judgement judge(std::istream& output, const std::string& output_name, const std::string& answer_path) {
    std::ifstream answer(answer_path);
    if (!answer) return {outcome::judge_error, "Cannot open solution file " + answer_path};
    std::istringstream nothing;  // read in place of an output that did not open
    const comparison c = compare_first_integers(output ? output : nothing, answer);
    if (c.answer.read_failed) return {outcome::judge_error, "Cannot read solution file " + answer_path};
    if (!c.answer.present) return {outcome::judge_error, "No integer in solution file " + answer_path};
    if (!output) return {outcome::wrong_answer, "Cannot open " + output_name};
    if (c.contestant.read_failed) return {outcome::wrong_answer, "Cannot read " + output_name};
    if (c.equal) return {outcome::accepted, "Correct solution"};
    return {outcome::wrong_answer, "Wrogn output " + mismatch_line(c)};
}

}  // namespace checker
