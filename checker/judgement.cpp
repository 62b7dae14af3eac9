/*
 * Opens the answer file, has the first integers of both streams compared, and turns the result
 * into an outcome and a message. The rules decide which faults are tested, and in what order. Both
 * kinds share the last step, equal or not.
 */
#include "judgement.h"

#include <fstream>
#include <sstream>

#include "first_integer.h"

namespace checker {

std::string output_file(const std::string& path) { return "output file " + path; }

judgement judge(std::istream& output, const std::string& output_name, const std::string& answer_path,
                judging_rules rules) {
    const bool adapters = rules == judging_rules::adapters;
    if (!adapters && !output) return {outcome::wrong_answer, "Cannot open " + output_name, {}};
    const std::string answer_name = "solution file " + answer_path;
    std::ifstream answer(answer_path);
    if (!answer) return {outcome::judge_error, "Cannot open " + answer_name, {}};
    std::istringstream nothing;  // read in place of an output that did not open
    const comparison c = compare_first_integers(output ? output : nothing, answer);
    if (adapters) {
        if (c.answer.read_failed) return {outcome::judge_error, "Cannot read " + answer_name, {}};
        if (!c.answer.present) return {outcome::judge_error, "No integer in " + answer_name, {}};
        // Tested only after the answer's faults, which outrank it; the comparison above read the
        // empty stream instead.
        if (!output) return {outcome::wrong_answer, "Cannot open " + output_name, {}};
        if (c.contestant.read_failed) return {outcome::wrong_answer, "Cannot read " + output_name, {}};
    }
    if (c.equal) return {outcome::accepted, "Correct solution", {}};
    std::string values = mismatch_line(c);
    // A braced list is evaluated left to right, so the message has copied `values` before it is
    // moved from.
    return {outcome::wrong_answer, "Wrogn output " + values, std::move(values)};
}

}  // namespace checker
