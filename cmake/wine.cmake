# The Wine prefix of a Windows build (SOLVER_WINE_PREFIX, set by the toolchain file),
# made once at configure time, and the script that runs a program in it, which is
# CMAKE_CROSSCOMPILING_EMULATOR.
#
# Each start of a program under Wine needs Wine's server. Started afresh it costs some
# 0.5 s, and it ends 3 s after its last program; kept running, a start costs some
# 80 ms. So the script starts a server that stays 60 s after its last program, unless
# one runs already: the test run, with its thousands of starts, keeps one server,
# which ends by itself after it. A fresh server's first program starts Wine's system
# processes, which live as long as the server and keep that program's standard
# streams open: so a program of its own starts them, with no stream but /dev/null,
# lest CTest wait on a pipe they hold. A lock keeps every other program waiting
# until they run; the server and the system processes never hold the lock.

find_program(SOLVER_FLOCK flock REQUIRED)  # util-linux
# bash, not sh: Debian's sh (dash) drops from the environment it passes on every
# variable whose name is not an identifier, and the solver's `87` is one of those.
find_program(SOLVER_BASH bash REQUIRED)
set(wine_environment "WINEPREFIX='${SOLVER_WINE_PREFIX}' WINEDEBUG=-all")
file(CONFIGURE OUTPUT ${CMAKE_BINARY_DIR}/wine-run CONTENT [[#!@SOLVER_BASH@
# Runs a Windows program of this build under Wine, in the build's own prefix.
export @wine_environment@
{
  '@SOLVER_FLOCK@' 9
  if '@SOLVER_WINESERVER@' -p60 </dev/null >/dev/null 2>&1 9>&-; then
    '@SOLVER_WINE@' wineboot </dev/null >/dev/null 2>&1 9>&-
  fi
} 9>>"$WINEPREFIX/.server-lock"
exec '@SOLVER_WINE@' "$@"
]] @ONLY)
file(CHMOD ${CMAKE_BINARY_DIR}/wine-run PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE
     GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# A new prefix: Wine's first start makes it (some seconds). No display is there, so
# the console's window goes to Wine's null graphics driver, which keeps the console's
# screen buffer readable for the tests; the .NET and HTML engines, which would be
# offered for download, are left out.
if(NOT EXISTS ${SOLVER_WINE_PREFIX}/.made)
  message(STATUS "Making the Wine prefix ${SOLVER_WINE_PREFIX}")
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${SOLVER_WINE_PREFIX} WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml="
            ${SOLVER_WINE} reg add "HKCU\\Software\\Wine\\Drivers" /v Graphics /d null /f
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "Wine cannot make its prefix in ${SOLVER_WINE_PREFIX}:\n${output}")
  endif()
  file(TOUCH ${SOLVER_WINE_PREFIX}/.made)
  # Its server goes, so that the first test program starts one of its own (above).
  execute_process(COMMAND ${CMAKE_COMMAND} -E env WINEPREFIX=${SOLVER_WINE_PREFIX} ${SOLVER_WINESERVER} -k
                  OUTPUT_QUIET ERROR_QUIET)
endif()
