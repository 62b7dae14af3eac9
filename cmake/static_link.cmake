# Static linking of the judge programs (STATIC_LINK), with the exception tables found
# the way a dynamically linked program finds them.
#
# GCC links a static program with crtbeginT.o, which registers the program's unwind
# tables with the unwinder at start-up; the first exception thrown then sorts every
# entry of those tables (some 3 M instructions, half a millisecond, on a report of
# the solver), and every later search goes through the sorted copy. A program linked
# with --eh-frame-hdr carries a sorted index of the tables instead (the program header
# GNU_EH_FRAME), which the unwinder searches directly, through dl_iterate_phdr, when
# nothing is registered: so the static programs start from crtbegin.o, the start file
# of dynamically linked programs, which registers nothing. The start-file rule is the
# compiler driver's own (as -dumpspecs prints it), with only that one file changed,
# given back to the driver in a file of rules (-specs=); where a compiler has no such
# rule (not GCC, or another layout), the programs are linked with -static alone,
# correct and only slower at their first exception.

set(JUDGE_STATIC_LINK_OPTIONS -static)
set(JUDGE_STATIC_UNWIND_INDEX OFF)  # whether the programs carry GNU_EH_FRAME and register nothing
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpspecs OUTPUT_VARIABLE driver_rules RESULT_VARIABLE rules_status
                  ERROR_QUIET)
  string(REGEX MATCH "\\*startfile:\n([^\n]*)" startfile_rule "${driver_rules}")
  set(startfile_rule "${CMAKE_MATCH_1}")
  if(rules_status EQUAL 0 AND startfile_rule MATCHES "static:crtbeginT\\.o")
    string(REPLACE "static:crtbeginT.o" "static:crtbegin.o" startfile_rule "${startfile_rule}")
    set(start_file_rules ${CMAKE_BINARY_DIR}/static-start-files.rules)
    file(WRITE ${start_file_rules} "*startfile:\n${startfile_rule}\n\n")
    list(APPEND JUDGE_STATIC_LINK_OPTIONS -specs=${start_file_rules} -Wl,--eh-frame-hdr)
    set(JUDGE_STATIC_UNWIND_INDEX ON)
  else()
    message(STATUS "Static programs keep the compiler's start files: the first exception sorts the unwind tables")
  endif()
endif()
