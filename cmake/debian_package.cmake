# The Debian package of the programs: cpack -G DEB in a build directory makes
# derivative-judge_VERSION_ARCH.deb, a native package whose version is the project's.
# Beside what cmake --install installs (the programs and their manual pages) it
# carries what Debian wants of a package, made from packaging/: the copyright file
# in the machine-readable format (the licence as LICENSE gives it), the changelog,
# the README and, in a STATIC_LINK build, the lintian override that says the static
# linking is meant.

set(DERIVATIVE_JUDGE_MAINTAINER "" CACHE STRING
    "Maintainer of the Debian package, 'Name <address>' (empty: DEBFULLNAME and DEBEMAIL, else the author of the latest commit)")

# The maintainer: the cache variable; else Debian's own convention, DEBFULLNAME and
# DEBEMAIL (or DEBEMAIL as 'Name <address>'); else the author of the repository's
# latest commit. The changelog's entries are signed with it too.
set(package_maintainer "${DERIVATIVE_JUDGE_MAINTAINER}")
if(package_maintainer STREQUAL "" AND "$ENV{DEBEMAIL}" MATCHES "<")
  set(package_maintainer "$ENV{DEBEMAIL}")
elseif(package_maintainer STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "" AND NOT "$ENV{DEBFULLNAME}" STREQUAL "")
  set(package_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
endif()
if(package_maintainer STREQUAL "")
  find_package(Git QUIET)
  if(GIT_FOUND)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${PROJECT_SOURCE_DIR} log -1 "--format=%an <%ae>"
      OUTPUT_VARIABLE package_maintainer OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
endif()
if(package_maintainer STREQUAL "")
  message(STATUS "Debian package: no maintainer known; set DERIVATIVE_JUDGE_MAINTAINER to build one")
endif()

set(debian_dir ${CMAKE_BINARY_DIR}/debian)
# The copyright file: the holders and the licence's text from LICENSE, the text as a
# field's continuation lines (an empty line written as " ."); and the same of testlib's
# licence (third_party/testlib/LICENSE), since derivative-judge carries testlib.h and
# writes it into every Polygon package.
function(copyright_of license_file holders text)
  file(READ ${license_file} license)
  if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)\n\n(.*)$")
    message(FATAL_ERROR "${license_file}: no line 'Copyright (c) YEARS HOLDERS' followed by an empty line and the licence")
  endif()
  set(${holders} "${CMAKE_MATCH_1}" PARENT_SCOPE)
  string(STRIP "${CMAKE_MATCH_2}" license_text)
  string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
  string(REPLACE "\n" "\n " license_text " ${license_text}")
  set(${text} "${license_text}" PARENT_SCOPE)
endfunction()
copyright_of(${PROJECT_SOURCE_DIR}/LICENSE copyright_holders license_text)
copyright_of(${PROJECT_SOURCE_DIR}/third_party/testlib/LICENSE testlib_copyright_holders testlib_license_text)
configure_file(${PROJECT_SOURCE_DIR}/packaging/copyright.in ${debian_dir}/copyright @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog ${debian_dir}/changelog @ONLY)

# The package's own files are the component "debian", which only the package
# installs: cmake --install leaves them out. The changelog and the README are
# compressed as Debian wants them, without a name or time stamp in the file, so that
# every build makes the same package.
if(GZIP_COMMAND)
  gzip_files(compressed_documents ${debian_dir}/gz ${debian_dir}/changelog ${PROJECT_SOURCE_DIR}/README.md)
  set(package_documents ${debian_dir}/copyright ${compressed_documents})
  add_custom_target(debian_documents ALL DEPENDS ${package_documents})
  install(FILES ${package_documents} DESTINATION share/doc/derivative-judge COMPONENT debian EXCLUDE_FROM_ALL)
  if(STATIC_LINK)
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides DESTINATION share/lintian/overrides
            RENAME derivative-judge COMPONENT debian EXCLUDE_FROM_ALL)
  endif()
endif()

set(CPACK_PACKAGE_NAME derivative-judge)
set(CPACK_PACKAGE_VENDOR "The derivative judge developers")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${package_maintainer}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Reference solver, checkers and test tools of the derivative contest task")
set(CPACK_PACKAGE_DESCRIPTION "solver computes the reference answer of a test; checker compares the first
integer of a contestant's output with the answer file's; checker-kattis,
checker-testlib and checker-cms do the same under the protocols of Kattis and
DOMjudge output validators, testlib checkers and CMS comparators; validator is
the input validator of the task; derivative-judge generates seeded sets of
valid tests and makes the task's package for Kattis and DOMjudge or for CMS.")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_STRIP_FILES ON)
# Everything cmake --install installs, and the package's own files.
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/" "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")
if(STATIC_LINK AND NOT DERIVATIVE_JUDGE_ZIP AND NOT DERIVATIVE_JUDGE_YAML AND NOT DERIVATIVE_JUDGE_PDF)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS OFF)  # statically linked: no library dependencies
else()
  # CPack works the dependencies out with dpkg-shlibdeps (derivative-judge links
  # libzip, libyaml, Cairo and Pango dynamically), and finds the programs to ask it
  # about with file.
  find_program(DPKG_SHLIBDEPS dpkg-shlibdeps)
  find_program(FILE_COMMAND file)
  if(DPKG_SHLIBDEPS AND FILE_COMMAND)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1, libzip4, libyaml-0-2")
    if(DERIVATIVE_JUDGE_PDF)
      string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libcairo2, libpango-1.0-0, libpangocairo-1.0-0, libglib2.0-0")
    endif()
    if(DERIVATIVE_JUDGE_XML)
      string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", libxml2")
    endif()
  endif()
endif()
# The statement's fonts, which fontconfig finds at run time: no library names them.
if(DERIVATIVE_JUDGE_PDF)
  if(CPACK_DEBIAN_PACKAGE_DEPENDS)
    string(APPEND CPACK_DEBIAN_PACKAGE_DEPENDS ", fonts-dejavu-core")
  else()
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core")
  endif()
endif()
# verify compiles a Polygon package's checker and validator with g++, as its importers
# do; every other verb runs without it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "g++")
include(CPack)

# The package of a static build, checked by the test static.package (lintian's
# informational tags that may be left: those the README explains). Packing and lintian
# take a while, so only the build that makes the package (the static preset) runs it.
option(SOLVER_PACKAGE_TEST "Test the Debian package that cpack makes of this static build" OFF)
if(SOLVER_PACKAGE_TEST AND STATIC_LINK AND NOT CMAKE_CROSSCOMPILING)
  set(LINTIAN_TAGS_EXPLAINED binary-has-unneeded-section)
  enable_testing()
  add_test(NAME static.package
    COMMAND ${CMAKE_COMMAND}
      -DCPACK=${CMAKE_CPACK_COMMAND}
      -DBUILD=${CMAKE_BINARY_DIR}
      -DWORK=${CMAKE_BINARY_DIR}/static-package
      -DVERSION=${PROJECT_VERSION}
      "-DMAINTAINER=${package_maintainer}"
      -DLICENSE=${PROJECT_SOURCE_DIR}/LICENSE
      -DREADME=${PROJECT_SOURCE_DIR}/README.md
      "-DTAGS_EXPLAINED=${LINTIAN_TAGS_EXPLAINED}"
      -P ${PROJECT_SOURCE_DIR}/tests/debian_package_test.cmake)
endif()
