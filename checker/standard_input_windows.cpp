#include "standard_input.h"

#include <io.h>

#include <cstdint>

namespace checker {

// The C run-time gives descriptor 0 no handle (-1, or -2 when the process had no
// standard input handle at all) when it was started without one.
bool standard_input_is_open() {
    const intptr_t handle = _get_osfhandle(0);
    return handle != -1 && handle != -2;
}

}  // namespace checker
