# The platform's parts of a library, one home per concern: for each NAME given,
# NAME_windows.cpp in a Windows build and NAME_posix.cpp in any other; the files into
# the variable OUT.
function(platform_sources out)
  if(WIN32)
    list(TRANSFORM ARGN APPEND _windows.cpp OUTPUT_VARIABLE files)
  else()
    list(TRANSFORM ARGN APPEND _posix.cpp OUTPUT_VARIABLE files)
  endif()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
