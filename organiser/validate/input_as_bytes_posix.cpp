/*
 * Satisfies the shared declaration with an empty body, so callers need no platform test.
 */
#include "validate/input_as_bytes.h"

namespace organiser {

void read_standard_input_as_bytes() {}

}  // namespace organiser
