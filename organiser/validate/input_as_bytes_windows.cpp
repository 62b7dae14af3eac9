/*
 * Switches the descriptor behind stdin to binary, which must precede the first read.
 */
#include "validate/input_as_bytes.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace organiser {

void read_standard_input_as_bytes() { _setmode(_fileno(stdin), _O_BINARY); }

}  // namespace organiser
