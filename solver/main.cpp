#include <unistd.h>

#include "main_flow.h"

int main() { solver::run_solver(environ); }
