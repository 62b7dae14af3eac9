# x86-64 Windows, built with Debian's MinGW-w64 cross compiler (g++-mingw-w64-x86-64,
# its POSIX thread model) and run under Wine (wine64). long double is the x87's 80-bit
# format there, so the working format is the x87 one, as on x86-64 Linux.
set(SOLVER_TARGET_TRIPLE x86_64-w64-mingw32)
set(SOLVER_TARGET_SYSTEM Windows)
set(SOLVER_COMPILER_SUFFIX -posix)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
include(${CMAKE_CURRENT_LIST_DIR}/debian-cross.cmake)
set(CMAKE_RC_COMPILER ${SOLVER_TARGET_TRIPLE}-windres)

# Wine runs every program built here: CTest puts this before each test program, and
# the end-to-end tests start the programs from inside Wine. The prefix (Wine's C:
# drive and registry) is private to the build tree; cmake/wine.cmake makes it at
# configure time, and writes the script that runs a program in it.
find_program(SOLVER_WINE NAMES wine64 wine PATHS /usr/lib/wine)
find_program(SOLVER_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine)
if(NOT SOLVER_WINE OR NOT SOLVER_WINESERVER)
  message(FATAL_ERROR "wine64 not found: install Debian's wine64 (tools/install-deps --tests)")
endif()
set(SOLVER_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)
