# Files gzipped as Debian wants them: -9, and -n, no name or time stamp in the file, so
# that a package is the same from every build. gzip_files(OUT DIR SOURCES...) makes
# DIR/NAME.gz of each source at build time and sets OUT to them; where there is no
# gzip, OUT is the sources as they are.
find_program(GZIP_COMMAND gzip)

function(gzip_files out dir)
  set(files "")
  foreach(source IN LISTS ARGN)
    if(NOT GZIP_COMMAND)
      list(APPEND files ${source})
      continue()
    endif()
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${dir}/${name}.gz
      COMMAND ${CMAKE_COMMAND} -E copy ${source} ${dir}/${name}
      COMMAND ${GZIP_COMMAND} -9 -n -f ${dir}/${name}
      DEPENDS ${source} VERBATIM)
    list(APPEND files ${dir}/${name}.gz)
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()
