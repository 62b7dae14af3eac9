# ARM64 (no x87 unit; long double has 128 bits), built with Debian's cross compiler
# (g++-aarch64-linux-gnu) and run under qemu-user.
set(SOLVER_TARGET_TRIPLE aarch64-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(SOLVER_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
