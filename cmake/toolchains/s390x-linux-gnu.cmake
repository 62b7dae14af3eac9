# s390x (big-endian; long double has 128 bits), built with Debian's cross compiler
# (g++-s390x-linux-gnu) and run under qemu-user.
set(SOLVER_TARGET_TRIPLE s390x-linux-gnu)
set(CMAKE_SYSTEM_PROCESSOR s390x)
set(SOLVER_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
