# The test static.sample of a STATIC_LINK build (cmake -P, run by ctest): every
# program is linked statically (no program interpreter, no shared library needed),
# the solver writes on the bundled sample exactly the bytes of samples/sample.ans,
# which the default build writes, and the checker and the adapters judge it.
#
# -DSOLVER, -DCHECKER, -DKATTIS, -DTESTLIB, -DCMS: the programs; -DREADELF: readelf of
# binutils; -DSAMPLES: the samples directory; -DWORK: a scratch directory; -DEMULATOR:
# what runs a program of a cross build (CMAKE_CROSSCOMPILING_EMULATOR), or nothing.

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

if(NOT READELF)
  fail("readelf not found (binutils); it tells whether a program is linked statically")
endif()
foreach(program IN ITEMS "${SOLVER}" "${CHECKER}" "${KATTIS}" "${TESTLIB}" "${CMS}")
  execute_process(COMMAND "${READELF}" -l -d -W "${program}" OUTPUT_VARIABLE headers RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("${READELF} cannot read ${program}")
  endif()
  string(REGEX MATCHALL "[^\n]*(INTERP|\\(NEEDED\\))[^\n]*" dynamic "${headers}")
  if(dynamic)
    list(JOIN dynamic "\n" dynamic)
    fail("${program} is not linked statically:\n${dynamic}")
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

# check(EXPECTED_STATUS EXPECTED_STDOUT program arguments...)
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
