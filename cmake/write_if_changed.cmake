# write_if_changed(PATH TEXT): the file at PATH holds TEXT afterwards, and is written
# only when it held something else, so that what depends on it is not rebuilt for
# nothing (for the scripts that make sources at build time).
function(write_if_changed path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()
