# The test static.sample of a STATIC_LINK build (cmake -P, run by ctest): every
# judging program is linked statically (no program interpreter, no shared library
# needed), the solver writes on the bundled sample exactly the bytes of
# samples/sample.ans, which the default build writes, the checker and the adapters
# judge it, the validator accepts it, and the generator writes it as the first test of
# a set. With -DUNWIND_INDEX=ON every static program carries the sorted index of its
# unwind tables (GNU_EH_FRAME), and the solver's report of a run-time error, which
# travels as an exception, comes out right through it. Then the build is installed as
# its package installs it, and the installed derivative-judge finds the programs it
# ships and makes both packages, which verify passes.
#
# -DSOLVER, -DCHECKER, -DKATTIS, -DTESTLIB, -DCMS, -DVALIDATOR, -DDERIVATIVE_JUDGE: the
# programs; -DREADELF: readelf of binutils; -DSAMPLES: the samples directory; -DBUILD:
# the build directory; -DPROGRAMS_DIR: JUDGE_PROGRAMS_INSTALL_DIR; -DZIP: whether
# derivative-judge writes zip archives; -DEMULATOR: the command line that runs the
# target's programs (CMAKE_CROSSCOMPILING_EMULATOR), empty natively; -DWORK: a
# scratch directory; -DWINDOWS_PROGRAMS=ON for Windows programs, with -DOBJDUMP,
# objdump of the target's binutils, which lists the DLLs a program needs.

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

# A Windows program needs the system's DLLs, but none of the compiler's run-time (the
# lib*.dll of libstdc++, libgcc and winpthread), which a judge does not have.
if(WINDOWS_PROGRAMS)
  set(reader "${OBJDUMP}" -p)
  set(dynamic_pattern "DLL Name: lib[^\n]*")
elseif(READELF)
  set(reader "${READELF}" -l -d -W)
  set(dynamic_pattern "[^\n]*(INTERP|\\(NEEDED\\))[^\n]*")
else()
  fail("readelf not found (binutils); it tells whether a program is linked statically")
endif()
# derivative-judge is the organiser's program, which runs outside any sandbox: with
# libzip, which Debian has as a shared library only, it links dynamically.
foreach(program IN ITEMS "${SOLVER}" "${CHECKER}" "${KATTIS}" "${TESTLIB}" "${CMS}" "${VALIDATOR}")
  execute_process(COMMAND ${reader} "${program}" OUTPUT_VARIABLE headers RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("${reader} cannot read ${program}")
  endif()
  string(REGEX MATCHALL "${dynamic_pattern}" dynamic "${headers}")
  if(dynamic)
    list(JOIN dynamic "\n" dynamic)
    fail("${program} is not linked statically:\n${dynamic}")
  endif()
  if(UNWIND_INDEX AND NOT headers MATCHES "GNU_EH_FRAME")
    fail("${program} has no GNU_EH_FRAME program header: its first exception would sort the unwind tables")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/feedback")
set(input "${SAMPLES}/sample.in")
set(expected "${SAMPLES}/sample.ans")
set(answer "${WORK}/sample.out")

execute_process(COMMAND ${EMULATOR} "${SOLVER}" INPUT_FILE "${input}" OUTPUT_FILE "${answer}" RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("solver < sample.in ended with ${status}")
endif()
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${answer}" "${expected}" RESULT_VARIABLE different)
if(different)
  file(READ "${answer}" got HEX)
  file(READ "${expected}" want HEX)
  fail("solver < sample.in wrote ${got} (hex), samples/sample.ans holds ${want}")
endif()

# A run-time error: 0 / 0 (207 under the unit's rules), thrown from the division up to
# the main flow's catch.
file(WRITE "${WORK}/zero.in" "0 1\r\n")
file(WRITE "${WORK}/zero.expected" "Runtime error 207 at 0002:003A.\r\n")
execute_process(COMMAND ${EMULATOR} "${SOLVER}" INPUT_FILE "${WORK}/zero.in" OUTPUT_FILE "${WORK}/zero.out" RESULT_VARIABLE status)
execute_process(COMMAND "${CMAKE_COMMAND}" -E compare_files "${WORK}/zero.out" "${WORK}/zero.expected"
  RESULT_VARIABLE different)
if(NOT status EQUAL 207 OR different)
  file(READ "${WORK}/zero.out" got HEX)
  fail("solver < zero.in (0 1): status ${status}, output ${got} (hex)")
endif()

# check(EXPECTED_STATUS EXPECTED_STDOUT program arguments...). The output variable has
# its CR LF as LF (execute_process does so), so that a Windows checker's text stream
# reads as on POSIX.
function(check expected_status expected_output)
  execute_process(COMMAND ${EMULATOR} ${ARGN} OUTPUT_VARIABLE output RESULT_VARIABLE status)
  if(NOT status STREQUAL expected_status OR NOT output STREQUAL expected_output)
    fail("${ARGN}: status ${status}, output '${output}'; expected ${expected_status}, '${expected_output}'")
  endif()
endfunction()

check(0 "10\nCorrect solution \n" "${CHECKER}" "${input}" "${answer}" "${expected}")
check(0 "0\nWrogn output \n12 80\n" "${CHECKER}" "${input}" "${input}" "${expected}")
execute_process(COMMAND ${EMULATOR} "${KATTIS}" "${input}" "${expected}" "${WORK}/feedback" INPUT_FILE "${answer}"
  RESULT_VARIABLE status)
file(READ "${WORK}/feedback/judgemessage.txt" message)
if(NOT status EQUAL 42 OR NOT message STREQUAL "Correct solution\n")
  fail("checker-kattis: status ${status}, judgemessage.txt '${message}'")
endif()
check(0 "" "${TESTLIB}" "${input}" "${answer}" "${expected}")
check(0 "1.0\n" "${CMS}" "${input}" "${expected}" "${answer}")

# The sample ends in CR LF, which the validator takes with --crlf.
execute_process(COMMAND ${EMULATOR} "${VALIDATOR}" --crlf INPUT_FILE "${input}" RESULT_VARIABLE status ERROR_VARIABLE reason)
if(NOT status EQUAL 42)
  fail("validator --crlf < sample.in: status ${status}, '${reason}'")
endif()
execute_process(COMMAND ${EMULATOR} "${DERIVATIVE_JUDGE}" generate --seed 1 --count 1 --out "${WORK}/generated"
  RESULT_VARIABLE status OUTPUT_QUIET)
file(READ "${WORK}/generated/001-sample.in" generated)
if(NOT status EQUAL 0 OR NOT generated STREQUAL "12 3\n")
  fail("derivative-judge generate --count 1: status ${status}, 001-sample.in '${generated}'")
endif()

# The installed layout: derivative-judge in bin/, the judging programs in
# PROGRAMS_DIR, where the installed derivative-judge finds them to make packages. A
# Windows derivative-judge makes no packages (organiser/CMakeLists.txt).
if(WINDOWS_PROGRAMS)
  return()
endif()
set(prefix "${WORK}/prefix")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${prefix}" OUTPUT_QUIET RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("cmake --install ${BUILD} --prefix ${prefix}: status ${status}")
endif()
set(installed "${prefix}/bin/derivative-judge")
foreach(program IN ITEMS solver checker checker-kattis checker-testlib checker-cms validator)
  check(0 "${prefix}/${PROGRAMS_DIR}/${program}\n" "${installed}" path ${program})
endforeach()
foreach(format IN ITEMS kattis cms)
  set(package "${WORK}/${format}")
  if(format STREQUAL "kattis" AND ZIP)
    string(APPEND package ".zip")
  endif()
  execute_process(COMMAND ${EMULATOR} "${installed}" package --format ${format} --seed 1 --count 3 --out "${package}"
    RESULT_VARIABLE status OUTPUT_QUIET ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    fail("derivative-judge package --format ${format}: status ${status}, ${errors}")
  endif()
  # Under an emulator a program cannot start another one of the target (the host does
  # not know the format without binfmt_misc), and verify runs the shipped programs.
  if(EMULATOR)
    continue()
  endif()
  execute_process(COMMAND "${installed}" verify "${package}" RESULT_VARIABLE status OUTPUT_VARIABLE faults)
  if(NOT status EQUAL 0)
    fail("derivative-judge verify ${package}: status ${status}:\n${faults}")
  endif()
endforeach()
