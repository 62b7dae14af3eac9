# Writes a C++ source that holds the bytes of files, so that a program carries them
# without the source tree (derivative-judge puts the solver's sources into the
# packages it makes). Run as a build step:
#
#   cmake -DOUTPUT=file.cpp -DLIST=lists.cmake -P embed_files.cmake
#
# LIST names a CMake file that sets SETS and each set NAME to its files. Each set NAME
# becomes a function `std::span<const embedded_file> NAME()` of the
# namespace organiser (embedded_files.h), its files in the order given, each under
# its file name without the directory.

include("${LIST}")

set(text "// Made by cmake/embed_files.cmake at build time: the bytes of the files named below.\n")
string(APPEND text "#include \"package/embedded_files.h\"\n\nnamespace organiser {\n\nnamespace {\n\n")
set(tables "")
set(index 0)
foreach(set_name IN LISTS SETS)
  set(entries "")
  foreach(path IN LISTS ${set_name})
    get_filename_component(name "${path}" NAME)
    if(NOT name MATCHES "^[A-Za-z0-9_.-]+$")
      message(FATAL_ERROR "embed_files: ${path}: a file name of letters, digits, '.', '_' and '-' is expected")
    endif()
    file(READ "${path}" hex HEX)
    string(LENGTH "${hex}" digits)
    math(EXPR size "${digits} / 2")
    string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
    # Lines of 20 bytes, so that the generated source stays readable in an editor.
    string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){20})" "\\1\n" bytes "${bytes}")
    string(APPEND text "// ${name}\nconst unsigned char FILE_${index}[] = {\n${bytes}0};\n\n")
    string(APPEND entries "    {\"${name}\", FILE_${index}, ${size}},\n")
    math(EXPR index "${index} + 1")
  endforeach()
  string(APPEND tables "std::span<const embedded_file> ${set_name}() {\n")
  string(APPEND tables "    static const embedded_file files[] = {\n${entries}    };\n    return files;\n}\n\n")
endforeach()
string(APPEND text "}  // namespace\n\n${tables}}  // namespace organiser\n")

include("${CMAKE_CURRENT_LIST_DIR}/write_if_changed.cmake")
write_if_changed("${OUTPUT}" "${text}")
