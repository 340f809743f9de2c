# Installs the build into a fresh prefix and checks that each of PROGRAMS and its manual
# page are there; then uninstalls it, which leaves only what was there before.
file(REMOVE_RECURSE ${PREFIX})
# A folder of the prefix that is there already, with a file of another program.
file(WRITE ${PREFIX}/${BINDIR}/other "another program's\n")
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX} --strip
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${result}):\n${output}")
endif()

foreach(name IN LISTS PROGRAMS)
  set(program ${PREFIX}/${BINDIR}/${name})
  if(NOT EXISTS ${program} OR IS_DIRECTORY ${program})
    message(FATAL_ERROR "not installed: ${program}")
  endif()
  file(GET_RUNTIME_DEPENDENCIES EXECUTABLES ${program} UNRESOLVED_DEPENDENCIES_VAR unresolved)
  if(unresolved)
    message(FATAL_ERROR "${program} needs libraries that are not there: ${unresolved}")
  endif()
  execute_process(COMMAND test -x ${program} RESULT_VARIABLE not_executable)
  if(not_executable)
    message(FATAL_ERROR "not executable: ${program}")
  endif()

  # Manual pages are installed compressed, as Debian wants them.
  set(page ${PREFIX}/${MANDIR}/man1/${name}.1.gz)
  if(NOT EXISTS ${page})
    message(FATAL_ERROR "not installed: ${page}")
  endif()
  execute_process(COMMAND gzip -dc ${page} OUTPUT_VARIABLE installed_text RESULT_VARIABLE result)
  file(READ ${DOCS}/${name}.1 manual_text)
  if(NOT result EQUAL 0 OR NOT installed_text STREQUAL manual_text)
    message(FATAL_ERROR "${page} is not ${DOCS}/${name}.1 compressed")
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -P ${BUILD_DIR}/uninstall.cmake
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "uninstall.cmake failed (${result}):\n${output}")
endif()
file(GLOB_RECURSE left LIST_DIRECTORIES true RELATIVE ${PREFIX} ${PREFIX}/*)
if(NOT left STREQUAL "${BINDIR};${BINDIR}/other")
  message(FATAL_ERROR "after the uninstall the prefix holds ${left}, not just ${BINDIR}/other")
endif()
