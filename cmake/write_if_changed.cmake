# write_if_changed(PATH TEXT): writes TEXT to PATH only when the file holds something
# else, so that a generated source left as it was rebuilds nothing. For the scripts
# that run as build steps (embed_files.cmake, amalgamate.cmake).
function(write_if_changed path text)
  if(EXISTS "${path}")
    file(READ "${path}" old)
    if(old STREQUAL text)
      return()
    endif()
  endif()
  file(WRITE "${path}" "${text}")
endfunction()
