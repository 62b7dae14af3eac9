/*
 * Holds the first text error and raises it as a run_fault.
 */
#include "text_io.h"

#include "run_fault.h"

namespace solver {

uint16_t pending_io_error = 0;

void check_io(failing_point where) {
    if (pending_io_error != 0) throw run_fault{pending_io_error, where};
}

}  // namespace solver
