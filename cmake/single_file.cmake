# add_single_file(TARGET OUTPUT SOURCES a.cpp ... [INCLUDE_DIRS ...] [KEEP_INCLUDES ...]
#                 [BANNER text] [STRIP_COMMENT_LINES] [DEPENDS file ...] COMMENT text)
#
# A program's sources written as one C++ file at build time (cmake/amalgamate.cmake),
# for judging systems that compile a single file: the rule that writes OUTPUT and a
# target TARGET that others can depend on. DEPENDS names the headers, which the
# sources include and the file holds too.
function(add_single_file target output)
  cmake_parse_arguments(PARSE_ARGV 2 arg "STRIP_COMMENT_LINES" "BANNER;COMMENT" "SOURCES;INCLUDE_DIRS;KEEP_INCLUDES;DEPENDS")
  set(list "${output}.list.cmake")
  set(content "set(SOURCES [=[${arg_SOURCES}]=])\nset(INCLUDE_DIRS [=[${arg_INCLUDE_DIRS}]=])\n")
  string(APPEND content "set(KEEP_INCLUDES [=[${arg_KEEP_INCLUDES}]=])\n")
  if(arg_STRIP_COMMENT_LINES)
    string(APPEND content "set(STRIP_COMMENT_LINES ON)\n")
  endif()
  if(DEFINED arg_BANNER)
    string(APPEND content "set(BANNER [=[${arg_BANNER}]=])\n")
  endif()
  file(CONFIGURE OUTPUT "${list}" CONTENT "${content}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND ${CMAKE_COMMAND} "-DOUTPUT=${output}" "-DLIST=${list}" -P ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
    DEPENDS ${arg_SOURCES} ${arg_DEPENDS} "${list}" ${PROJECT_SOURCE_DIR}/cmake/amalgamate.cmake
            ${PROJECT_SOURCE_DIR}/cmake/write_if_changed.cmake
    COMMENT "${arg_COMMENT}"
    VERBATIM)
  add_custom_target(${target} DEPENDS "${output}")
endfunction()
