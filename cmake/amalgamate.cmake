# Writes a program's sources as one C++ file, so that a judging system that compiles
# a single file (or compiles a directory with its own command) builds exactly the
# program that the build does. Run as a build step:
#
#   cmake -DOUTPUT=file.cpp -DLIST=lists.cmake -P amalgamate.cmake
#
# LIST names a CMake file that sets SOURCES (the .cpp files, in the build's order) and
# INCLUDE_DIRS (where a quoted include is looked for after the including file's own
# directory), and may set KEEP_INCLUDES (quoted includes that stay as they are: a
# header that the judging system supplies, such as testlib.h), BANNER (the generated
# file's opening comment, in place of the solver's) and STRIP_COMMENT_LINES (every
# line that is only a // comment left out, for a judging system's limit on the size of
# a source; a file that holds a raw string literal is kept whole, since a line of the
# literal may begin with //). Each source is copied
# whole; each quoted include is replaced by the header's text at its first occurrence
# and dropped after that, as `#pragma once` (which is dropped too) would have it. Angle-bracket includes stay as they are. A
# header first included inside a preprocessor conditional is therefore only sound if
# every other include of it sits in the same branch: the solver's two working-format
# implementations are each included once, by ext80.h, which is the only such case.
#
# Nothing is rewritten: names local to a source file (its anonymous namespace, its
# macros) share one translation unit here, and a clash between two files shows as a
# compile error of the generated file, which the build compiles (tests/).

cmake_minimum_required(VERSION 3.25)
include("${LIST}")

set(emitted "")
set(text "")

# Finds a quoted include from the directory of the file that names it.
function(resolve name from_dir result)
  foreach(dir IN ITEMS "${from_dir}" LISTS INCLUDE_DIRS)
    if(EXISTS "${dir}/${name}")
      set(${result} "${dir}/${name}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "amalgamate: #include \"${name}\" not found from ${from_dir} nor in ${INCLUDE_DIRS}")
endfunction()

# Appends the file's text to `text`, its quoted includes expanded.
function(expand path)
  get_filename_component(dir "${path}" DIRECTORY)
  get_filename_component(file_name "${path}" NAME)
  file(READ "${path}" content)
  string(REGEX REPLACE "(^|\n)#pragma once[^\n]*\n" "\\1" content "${content}")
  if(STRIP_COMMENT_LINES AND NOT content MATCHES "R\"")
    string(REGEX REPLACE "^[ \t]*//[^\n]*\n" "" content "${content}")
    string(REGEX REPLACE "\n[ \t]*//[^\n]*" "" content "${content}")
  endif()
  string(APPEND text "// ---- ${file_name} ----\n")
  while(TRUE)
    string(REGEX MATCH "(^|\n)#include \"([^\"]+)\"[^\n]*\n" line "${content}")
    if(line STREQUAL "")
      break()
    endif()
    set(header "${CMAKE_MATCH_2}")
    string(LENGTH "${CMAKE_MATCH_1}" lead)
    string(FIND "${content}" "${line}" at)
    string(LENGTH "${line}" length)
    math(EXPR prefix_end "${at} + ${lead}")
    math(EXPR rest_start "${at} + ${length}")
    string(SUBSTRING "${content}" 0 ${prefix_end} prefix)
    string(SUBSTRING "${content}" ${rest_start} -1 content)
    string(APPEND text "${prefix}")
    if(header IN_LIST KEEP_INCLUDES)
      string(SUBSTRING "${line}" ${lead} -1 kept)
      string(APPEND text "${kept}")
      continue()
    endif()
    resolve("${header}" "${dir}" header_path)
    if(NOT header_path IN_LIST emitted)
      list(APPEND emitted "${header_path}")
      set(emitted "${emitted}" PARENT_SCOPE)
      expand("${header_path}")
      string(APPEND text "// ---- ${file_name} (continued) ----\n")
    endif()
  endwhile()
  string(APPEND text "${content}")
  set(text "${text}" PARENT_SCOPE)
  set(emitted "${emitted}" PARENT_SCOPE)
endfunction()

foreach(source IN LISTS SOURCES)
  expand("${source}")
endforeach()

if(DEFINED BANNER)
  set(banner "${BANNER}")
else()
  set(banner "// Made at build time by cmake/amalgamate.cmake from the sources of the program: each\n")
  string(APPEND banner "// source file whole, each header at its first include. Builds with one command,\n")
  string(APPEND banner "// C++17 or later, for example: g++ -O2 -std=gnu++17 -static -o solver solver.cpp\n\n")
endif()
set(text "${banner}${text}")

include("${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake")
write_if_changed("${OUTPUT}" "${text}")
