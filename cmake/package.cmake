# Installed documents and the Debian package (`cpack -G DEB` in a build folder).
# Debian wants manual pages and the changelog compressed, without timestamps, and a
# copyright file in its machine-readable form, which is made here from LICENSE.

find_program(GZIP gzip REQUIRED)

# Compresses `source` into the build folder as `name`.gz, at build time.
function(zorix_gzip source name out)
  set(compressed ${CMAKE_BINARY_DIR}/packaging/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/packaging
    COMMAND ${GZIP} -9nc ${source} > ${compressed}
    DEPENDS ${source} VERBATIM)
  set(${out} ${compressed} PARENT_SCOPE)
endfunction()

set(manuals_gz)
foreach(manual IN LISTS zorix_programs)
  zorix_gzip(${CMAKE_SOURCE_DIR}/docs/${manual}.1 ${manual}.1 manual_gz)
  list(APPEND manuals_gz ${manual_gz})
endforeach()
zorix_gzip(${CMAKE_SOURCE_DIR}/packaging/changelog changelog changelog_gz)
add_custom_target(zorix_documents ALL DEPENDS ${manuals_gz} ${changelog_gz})

# The licence's text as the copyright file's indented paragraph: blank lines become " .".
file(READ ${CMAKE_SOURCE_DIR}/LICENSE licence)
string(REGEX REPLACE "\n+$" "" licence "${licence}")
string(REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REPLACE "\n" "\n " licence " ${licence}")
set(LICENSE_TEXT "${licence}")
configure_file(${CMAKE_SOURCE_DIR}/packaging/copyright.in ${CMAKE_BINARY_DIR}/packaging/copyright @ONLY)

install(FILES ${manuals_gz} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_BINARY_DIR}/packaging/copyright ${changelog_gz} DESTINATION ${CMAKE_INSTALL_DOCDIR})

# A stripped install (--strip, and the package) leaves out the compilers' names too, as
# Debian's tools strip.
foreach(program IN LISTS zorix_programs)
  install(CODE "if(CMAKE_INSTALL_DO_STRIP)
    execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment
      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
      COMMAND_ERROR_IS_FATAL ANY)
  endif()")
endforeach()

# The package's maintainer: by default the one Debian's own tools take, DEBEMAIL as
# "Name <address>" or DEBFULLNAME and DEBEMAIL, else the project's developers.
if("$ENV{DEBEMAIL}" MATCHES "^[^<]+ <[^>]+>$")
  set(default_maintainer "$ENV{DEBEMAIL}")
elseif(NOT "$ENV{DEBFULLNAME}" STREQUAL "" AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
  set(default_maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
else()
  set(default_maintainer "ZORIX developers <zorix-developers@users.noreply.github.com>")
endif()
set(ZORIX_PACKAGE_MAINTAINER "${default_maintainer}" CACHE STRING
    "The Debian package's maintainer, as \"Name <address>\"")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME zorix)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "${ZORIX_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${PROJECT_HOMEPAGE_URL}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "label printer for the terminal")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "ZORIX is a full-screen, 80x25 colour program that prints text labels in
standard, double-size and compressed characters, envelope address labels
and a printer test label on a dot-matrix printer that understands the Epson
control codes: on a parallel, USB or serial port, or behind a CUPS queue.")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# libcups is loaded only when a CUPS queue is printed to.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS libcups2)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The package installs where the build was made to be installed, since zorix looks for
# zorix-render there; a Debian package must install into /usr, which the project config
# checks when cpack runs.
set(CPACK_PACKAGING_INSTALL_PREFIX ${CMAKE_INSTALL_PREFIX})
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/package_prefix.cmake)
set(CPACK_STRIP_FILES ON)
include(CPack)
