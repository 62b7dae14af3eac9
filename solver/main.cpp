#include "command_line.h"
#include "main_flow.h"

// The environment as the third parameter of main, which both the GNU C library and the
// Windows C run-time hand over: no platform's own name for it (environ, _environ).
int main(int argc, char** argv, char** environment) {
    if (const auto status = solver::help_or_version(argc, argv)) return *status;
    solver::run_solver(environment);
}
