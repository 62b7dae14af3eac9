# The test static.package of a STATIC_LINK build (cmake -P, run by ctest): the Debian
# package that cpack makes of this build carries the copyright file, the changelog of
# this version, the README, a manual page for every program and the lintian override,
# with the version and the maintainer that the build sets; and lintian --pedantic,
# when installed, reports no error and no warning, and no other tag than those the
# README explains.
#
# -DCPACK: cpack; -DBUILD: the build directory; -DWORK: a scratch directory;
# -DVERSION, -DMAINTAINER: the package's fields; -DLICENSE, -DREADME: the files the
# package's copyright and README come from; -DTAGS_EXPLAINED: lintian's informational
# tags that may be left, a list.

cmake_minimum_required(VERSION 3.25)

function(fail message)
  message(FATAL_ERROR "${message}")
endfunction()

# run(OUTPUT_VARIABLE command...): the command's standard output; its failure fails.
function(run out)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    fail("${ARGN}: status ${status}\n${output}${errors}")
  endif()
  set(${out} "${output}" PARENT_SCOPE)
endfunction()

function(expect_contains text part message)
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    fail("${message}:\n${text}")
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
run(ignored "${CPACK}" -G DEB --config "${BUILD}/CPackConfig.cmake" -B "${WORK}")
file(GLOB deb "${WORK}/*.deb")
list(LENGTH deb count)
if(NOT count EQUAL 1)
  fail("cpack made ${count} packages in ${WORK}: ${deb}")
endif()

run(version dpkg-deb --field "${deb}" Version)
run(maintainer dpkg-deb --field "${deb}" Maintainer)
string(STRIP "${version}" version)
string(STRIP "${maintainer}" maintainer)
if(NOT version STREQUAL VERSION OR NOT maintainer STREQUAL MAINTAINER OR maintainer STREQUAL "")
  fail("Version '${version}', Maintainer '${maintainer}'; expected '${VERSION}', '${MAINTAINER}'")
endif()

# Every program, wherever the package puts it, has its manual page, and every page
# its program.
run(listing dpkg-deb --contents "${deb}")
string(REGEX MATCHALL "-rwx[^\n]* \\./usr/[^\n]*" executables "${listing}")
string(REGEX MATCHALL "\\./usr/share/man/man1/[^\n]*\\.1\\.gz" pages "${listing}")
set(programs "")
foreach(line IN LISTS executables)
  string(REGEX REPLACE ".*/" "" program "${line}")
  list(APPEND programs "${program}")
endforeach()
string(REGEX REPLACE "\\./usr/share/man/man1/([^;]*)\\.1\\.gz" "\\1" paged "${pages}")
list(SORT programs)
list(SORT paged)
if(programs STREQUAL "" OR NOT programs STREQUAL paged)
  fail("programs ${programs}, manual pages ${paged}")
endif()

set(root "${WORK}/root")
run(ignored dpkg-deb --extract "${deb}" "${root}")
set(doc "${root}/usr/share/doc/derivative-judge")
foreach(path IN ITEMS "${doc}/copyright" "${doc}/changelog.gz" "${doc}/README.md.gz"
        "${root}/usr/share/lintian/overrides/derivative-judge")
  if(NOT EXISTS "${path}")
    fail("the package has no ${path}")
  endif()
endforeach()

# The copyright file in the machine-readable format, with the holders and the
# licence's text as LICENSE has them.
file(READ "${doc}/copyright" copyright)
file(READ "${LICENSE}" license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
  fail("LICENSE has no copyright line")
endif()
set(holders "${CMAKE_MATCH_1}")
string(STRIP "${CMAKE_MATCH_2}" license_text)
string(REGEX REPLACE "\n \\.?" "\n" field_text "${copyright}")  # the field's continuation lines
if(NOT copyright MATCHES "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n")
  fail("copyright is not in the machine-readable format:\n${copyright}")
endif()
expect_contains("${copyright}" "\nCopyright: ${holders}\nLicense: Expat\n" "copyright names other holders")
expect_contains("${field_text}" "${license_text}" "copyright does not hold the licence of LICENSE")
# testlib.h, which derivative-judge writes into Polygon packages, under its own licence.
expect_contains("${copyright}" "\nFiles: third_party/testlib/*\nCopyright: 2015 Mike Mirzayanov\n"
                "copyright does not name testlib's holder")

run(changelog gzip -dc "${doc}/changelog.gz")
if(NOT changelog MATCHES "^derivative-judge \\(${VERSION}\\) ")
  string(REGEX REPLACE "\n.*" "" first "${changelog}")
  fail("the changelog's latest entry is '${first}', not of version ${VERSION}: add one to packaging/changelog")
endif()
expect_contains("${changelog}" "\n -- ${MAINTAINER}  " "the changelog's entry is not signed by the maintainer")
run(readme gzip -dc "${doc}/README.md.gz")
file(READ "${README}" source_readme)
if(NOT readme STREQUAL source_readme)
  fail("README.md.gz does not hold README.md")
endif()

find_program(LINTIAN lintian)
if(NOT LINTIAN)
  message(STATUS "lintian is not installed: the package's contents checked without it")
  return()
endif()
execute_process(COMMAND "${LINTIAN}" --pedantic --display-info --fail-on none "${deb}"
  OUTPUT_VARIABLE report ERROR_VARIABLE errors RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  fail("lintian: status ${status}\n${report}${errors}")
endif()
message(STATUS "lintian --pedantic:\n${report}")
string(REGEX MATCHALL "(^|\n)[A-Z]: [^\n]*" tags "${report}")
foreach(line IN LISTS tags)
  string(STRIP "${line}" line)
  if(NOT line MATCHES "^[A-Z]: [^ ]+: ([^ ]+)")
    continue()
  endif()
  set(tag "${CMAKE_MATCH_1}")
  if(line MATCHES "^[EW]: " OR NOT tag IN_LIST TAGS_EXPLAINED)
    fail("lintian --pedantic: ${line}\n(no error or warning may be left, and an informational tag only where the README explains it)")
  endif()
endforeach()
