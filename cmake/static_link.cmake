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
# of dynamically linked programs, which registers nothing. The driver looks for its
# start files first in the directories that -B names: one that holds crtbegin.o under
# the name crtbeginT.o makes it start there, and every other file is found where it
# always is. Where the compiler has no such start file (not GCC, or another layout),
# the programs are linked with -static alone, correct and only slower at their first
# exception.

set(JUDGE_STATIC_LINK_OPTIONS -static)
set(JUDGE_STATIC_UNWIND_INDEX OFF)  # whether the programs carry GNU_EH_FRAME and register nothing
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=crtbegin.o OUTPUT_VARIABLE dynamic_start
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=crtbeginT.o OUTPUT_VARIABLE static_start
                  OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(IS_ABSOLUTE "${dynamic_start}" AND EXISTS "${dynamic_start}" AND IS_ABSOLUTE "${static_start}")
    set(start_files ${CMAKE_BINARY_DIR}/static-start-files)
    file(MAKE_DIRECTORY ${start_files})
    file(COPY_FILE ${dynamic_start} ${start_files}/crtbeginT.o ONLY_IF_DIFFERENT)
    list(APPEND JUDGE_STATIC_LINK_OPTIONS -B${start_files}/ -Wl,--eh-frame-hdr)
    set(JUDGE_STATIC_UNWIND_INDEX ON)
  else()
    message(STATUS "Static programs keep the compiler's start files: the first exception sorts the unwind tables")
  endif()
endif()
