# The organisers' tools stand in folders by what they do, each on the ones below it:
# a file may include a header of its own folder or of a folder lower in ORDER, never
# one above it (no callee that knows its caller, no circle), and it names organiser
# headers by their folder, so that every arrow can be read off the include line.
#
#   cmake -DROOT=<source dir> -P layering_test.cmake

set(ORDER command_line validate generate package verify check derivative_judge)

file(GLOB folders LIST_DIRECTORIES true RELATIVE ${ROOT}/organiser ${ROOT}/organiser/*)
set(faults "")
foreach(folder IN LISTS folders)
  if(NOT IS_DIRECTORY ${ROOT}/organiser/${folder})
    continue()
  endif()
  list(FIND ORDER ${folder} rank)
  if(rank EQUAL -1)
    string(APPEND faults "\n  organiser/${folder}/ has no place in the order (${ORDER})")
    continue()
  endif()
  file(GLOB sources ${ROOT}/organiser/${folder}/*.h ${ROOT}/organiser/${folder}/*.cpp)
  foreach(source IN LISTS sources)
    file(RELATIVE_PATH name ${ROOT} ${source})
    file(STRINGS ${source} includes REGEX "^#include \"")
    foreach(line IN LISTS includes)
      string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
      if(header MATCHES "^([a-z_]+)/")
        list(FIND ORDER ${CMAKE_MATCH_1} included_rank)
        if(included_rank EQUAL -1)
          continue()  # not an organiser folder
        endif()
        if(included_rank GREATER rank)
          string(APPEND faults "\n  ${name} includes ${header}, which stands above it")
        endif()
      elseif(EXISTS ${ROOT}/organiser/${folder}/${header} AND NOT source MATCHES "/double_solution\\.cpp$")
        # The task solved in doubles is shipped as a contestant's two files, side by
        # side: it alone names its header without the folder.
        string(APPEND faults "\n  ${name} includes ${header} without its folder")
      endif()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "The organisers' folders include against their order:${faults}")
endif()
