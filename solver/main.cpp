#include <unistd.h>

#include "command_line.h"
#include "main_flow.h"

int main(int argc, char** argv) {
    if (const auto status = solver::help_or_version(argc, argv)) return *status;
    solver::run_solver(environ);
}
