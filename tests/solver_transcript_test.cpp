// The solver of this build against the transcript of the native x86-64 build
// (tests/solver_transcript.txt): the same output bytes and the same exit status for
// every case, group by group.

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "transcript_cases.h"

namespace {

using solver::testing::transcript_groups;
using solver::testing::transcript_line;

// The committed transcript's lines, by group: "[name]" opens a group.
std::map<std::string, std::vector<std::string>> committed_transcript() {
    std::ifstream in(TRANSCRIPT_PATH, std::ios::binary);
    std::map<std::string, std::vector<std::string>> groups;
    std::vector<std::string>* current = nullptr;
    for (std::string line; std::getline(in, line);) {
        if (line.size() > 2 && line.front() == '[' && line.back() == ']') {
            current = &groups[line.substr(1, line.size() - 2)];
        } else if (current && !line.empty() && line[0] != '#') {
            current->push_back(line);
        }
    }
    return groups;
}

class SolverTranscript : public ::testing::TestWithParam<std::string> {};

TEST_P(SolverTranscript, SameBytesAndStatus) {
    const auto committed = committed_transcript();
    ASSERT_TRUE(committed.count(GetParam())) << "no group [" << GetParam() << "] in " TRANSCRIPT_PATH;
    const std::vector<std::string>& expected = committed.at(GetParam());
    for (const auto& group : transcript_groups()) {
        if (group.name != GetParam()) continue;
        ASSERT_EQ(group.cases.size(), expected.size()) << "the cases of [" << group.name << "] have changed";
        for (size_t k = 0; k < group.cases.size(); ++k)
            EXPECT_EQ(transcript_line(SOLVER_PATH, group.cases[k]), expected[k]) << "case " << k;
    }
}

std::vector<std::string> group_names() {
    std::vector<std::string> names;
    for (const auto& group : transcript_groups()) names.push_back(group.name);
    return names;
}

INSTANTIATE_TEST_SUITE_P(NativeBuild, SolverTranscript, ::testing::ValuesIn(group_names()),
                         [](const auto& info) { return info.param; });

}  // namespace
