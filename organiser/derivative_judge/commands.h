#pragma once
// The verbs of derivative-judge, one file each. Each takes the arguments after its
// name and returns the exit status; each keeps its usage text at its top, which its
// --help prints.

#include <string>
#include <vector>

namespace organiser {

int generate_command(const std::vector<std::string>& args);
int package_command(const std::vector<std::string>& args);
int verify_command(const std::vector<std::string>& args);
int check_command(const std::vector<std::string>& args);
int list_command(const std::vector<std::string>& args);
int path_command(const std::vector<std::string>& args);

}  // namespace organiser
