# Settings of the tests that depend on where they run, written for C++ into
# SOLVER_GENERATED_DIR/emulator.h and the definition SOLVER_TEST_SCALE.
set(SOLVER_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)

# Under an emulator (CMAKE_CROSSCOMPILING_EMULATOR, which CTest puts before every
# test program) the end-to-end tests start the built programs through it too, and
# the long generated tests run at a fraction of their size: qemu-user emulates every
# instruction; Wine runs them as they are, but the native build runs the same x86-64
# code at full size, and the whole CI run has its time. Wine's slow part is the pipes
# it makes, which carry some 2.5 MB/s: the inputs that the tests send through a pipe
# are cut down there (SOLVER_TEST_SLOW_PIPES).
if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(solver_test_emulated 1)
  set(solver_test_scale_default 10)
else()
  set(solver_test_emulated 0)
  set(solver_test_scale_default 100)
endif()
if(SOLVER_WINE_PREFIX)
  set(solver_test_slow_pipes 1)
else()
  set(solver_test_slow_pipes 0)
endif()
set(SOLVER_TEST_SCALE ${solver_test_scale_default} CACHE STRING
    "Sizes of the long generated tests, in percent of their full size (default 100, 10 under an emulator)")
set(emulator_argv "")
set(SOLVER_EMULATOR_SHELL_WORDS "")  # the same command line for sh, each word quoted
foreach(word IN LISTS CMAKE_CROSSCOMPILING_EMULATOR)
  string(APPEND emulator_argv "\"${word}\", ")
  string(APPEND SOLVER_EMULATOR_SHELL_WORDS "'${word}' ")
endforeach()
file(CONFIGURE OUTPUT ${SOLVER_GENERATED_DIR}/emulator.h CONTENT [[
#pragma once
// Generated from CMAKE_CROSSCOMPILING_EMULATOR: the command line that runs a program
// built here (empty on the build machine itself), to be put before its path; and
// whether the pipes that the tests make are slow (Wine's).
#define SOLVER_TEST_EMULATED @solver_test_emulated@
#define SOLVER_TEST_SLOW_PIPES @solver_test_slow_pipes@
namespace solver::testing {
inline constexpr const char* EMULATOR_ARGV[] = {@emulator_argv@nullptr};
}
]] @ONLY)

# A Windows build runs its programs under Wine, in a prefix of its own.
if(SOLVER_WINE_PREFIX)
  include(${CMAKE_CURRENT_LIST_DIR}/wine.cmake)
endif()
