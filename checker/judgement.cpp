/*
 * Turns two streams into a verdict by a chain of early returns, so the order of the tests decides
 * which fault is reported when several hold. Both functions open the answer by name and borrow the
 * output stream from the caller. The first-integer comparison supplies the answer's faults in
 * both; the strict path then matches tokens.
 */
#include "judgement.h"

#include <fstream>
#include <sstream>

#include "first_integer.h"
#include "token_match.h"

namespace checker {

std::string output_file(const std::string& path) { return "output file " + path; }

judgement judge(std::istream& output, const std::string& output_name, const std::string& answer_path,
                judging_rules rules) {
    const bool adapters = rules == judging_rules::adapters;
    if (!adapters && !output) return {outcome::wrong_answer, "Cannot open " + output_name, {}};
    const std::string answer_name = "solution file " + answer_path;
    std::ifstream answer(answer_path);
    if (!answer) return {outcome::judge_error, "Cannot open " + answer_name, {}};
    // Being empty, it lets the answer still be read and its faults found before the output's
    // failure is reported below.
    std::istringstream nothing;  // read in place of an output that did not open
    const comparison c = compare_first_integers(output ? output : nothing, answer);
    if (adapters) {
        if (c.answer.read_failed) return {outcome::judge_error, "Cannot read " + answer_name, {}};
        if (!c.answer.present) return {outcome::judge_error, "No integer in " + answer_name, {}};
        if (!output) return {outcome::wrong_answer, "Cannot open " + output_name, {}};
        if (c.contestant.read_failed) return {outcome::wrong_answer, "Cannot read " + output_name, {}};
    }
    // Under the checker's rules a missing value gets here too: it is never equal, and is shown as
    // "none".
    if (c.equal) return {outcome::accepted, "Correct solution", {}};
    std::string values = mismatch_line(c);
    // Braced initialisers run left to right, so the message copies the values before they are
    // moved. The checker's main relies on the message ending in them.
    return {outcome::wrong_answer, "Wrogn output " + values, std::move(values)};
}

judgement judge_strict(std::istream& output, const std::string& output_name, const std::string& answer_path) {
    const std::string answer_name = "solution file " + answer_path;
    {
        // The answer's own faults first, as the first-integer rule reports them.
        std::ifstream answer(answer_path);
        if (!answer) return {outcome::judge_error, "Cannot open " + answer_name, {}};
        std::istringstream nothing;
        const comparison c = compare_first_integers(nothing, answer);
        if (c.answer.read_failed) return {outcome::judge_error, "Cannot read " + answer_name, {}};
        if (!c.answer.present) return {outcome::judge_error, "No integer in " + answer_name, {}};
    }
    if (!output) return {outcome::wrong_answer, "Cannot open " + output_name, {}};
    // Opened afresh, because the comparison above has already consumed the start of the first
    // stream.
    std::ifstream answer(answer_path);
    if (!answer) return {outcome::judge_error, "Cannot open " + answer_name, {}};
    const token_match m = match_tokens(output, answer);
    if (m.read_failed) return {outcome::wrong_answer, "Cannot read " + output_name, {}};
    if (m.equal) return {outcome::accepted, "Correct solution", {}};
    return {outcome::wrong_answer, "Wrogn output: token " + std::to_string(m.token) + " is not the answer's", {}};
}

}  // namespace checker
