#pragma once
// The verbs of derivative-judge, one file each. Each takes the arguments after its
// name and returns the exit status.

#include <string>
#include <vector>

namespace organiser {

int generate_command(const std::vector<std::string>& args);

}  // namespace organiser
