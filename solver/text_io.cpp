#include "text_io.h"

#include "termination.h"

namespace solver {

uint16_t pending_io_error = 0;

void check_io(failing_point where) {
    if (pending_io_error != 0) run_error(pending_io_error, where);
}

}  // namespace solver
