/*
 * Asks for the flags of descriptor 0, which consumes no input.
 */
#include "standard_input.h"

#include <fcntl.h>

namespace checker {

bool standard_input_is_open() { return fcntl(0, F_GETFD) != -1; }

}  // namespace checker
