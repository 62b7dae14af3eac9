# A target built with Debian's cross compiler for SOLVER_TARGET_TRIPLE, its programs
# linked statically: a Linux target, whose programs CTest runs under the user-mode
# emulator SOLVER_QEMU, or the system SOLVER_TARGET_SYSTEM with the compiler of the
# thread model SOLVER_COMPILER_SUFFIX (MinGW-w64's -posix), whose including file says
# what runs its programs.
if(NOT SOLVER_TARGET_SYSTEM)
  set(SOLVER_TARGET_SYSTEM Linux)
endif()
set(CMAKE_SYSTEM_NAME ${SOLVER_TARGET_SYSTEM})
set(CMAKE_C_COMPILER ${SOLVER_TARGET_TRIPLE}-gcc${SOLVER_COMPILER_SUFFIX})    # GoogleTest's sources need C too
set(CMAKE_CXX_COMPILER ${SOLVER_TARGET_TRIPLE}-g++${SOLVER_COMPILER_SUFFIX})

# Libraries and packages only from the target's tree, never the host's; programs
# (the emulator) from the host.
set(CMAKE_FIND_ROOT_PATH /usr/${SOLVER_TARGET_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs are linked statically. Under qemu the emulator then runs them by
# themselves: no dynamic loader to be found in a sysroot (qemu's -L would also look
# up every absolute path the program opens in that sysroot first, "/" included),
# nothing in the environment, which the end-to-end tests replace for the programs
# they start, and no loader to emulate at each of the many process starts. On
# Windows a program then needs no DLL but the system's own (no libstdc++, libgcc or
# winpthread DLL beside it on a judge, nor in Wine's search path).
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)

if(SOLVER_QEMU)
  # An absolute path: the end-to-end tests start the emulator with execve.
  find_program(SOLVER_EMULATOR_PATH NAMES ${SOLVER_QEMU} ${SOLVER_QEMU}-static)
  if(NOT SOLVER_EMULATOR_PATH)
    message(FATAL_ERROR "${SOLVER_QEMU} not found: install Debian's qemu-user (tools/install-deps --tests)")
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${SOLVER_EMULATOR_PATH})
endif()
