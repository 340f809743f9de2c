# Renders the manual page with man and with groff (its tables through tbl), all warnings on;
# any warning fails, and so does a line of man's rendering wider than the 80 columns it is
# made for.
find_program(MAN man)
find_program(GROFF groff)
if(NOT MAN AND NOT GROFF)
  message("SKIPPED: neither man nor groff is installed (man-db, groff-base)")
  return()
endif()

set(checks)
if(MAN)
  list(APPEND checks "${MAN}|--warnings|-l|${MANUAL}")
endif()
if(GROFF)
  list(APPEND checks "${GROFF}|-ww|-t|-man|-z|${MANUAL}")
endif()
foreach(check IN LISTS checks)
  string(REPLACE "|" ";" command "${check}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E env MANWIDTH=80 MANPAGER=cat PAGER=cat ${command}
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE warnings)
  if(NOT result EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${command} (${result}):\n${warnings}")
  endif()
endforeach()

if(MAN)
  get_filename_component(name ${MANUAL} NAME)
  set(rendered ${CMAKE_CURRENT_BINARY_DIR}/${name}.rendered.txt) # one a manual: they run in parallel
  execute_process(COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C MANWIDTH=80 MANPAGER=cat PAGER=cat
                          ${MAN} -l ${MANUAL}
                  OUTPUT_FILE ${rendered} RESULT_VARIABLE result)
  file(STRINGS ${rendered} wide LENGTH_MINIMUM 81)
  file(REMOVE ${rendered})
  if(NOT result EQUAL 0 OR wide)
    message(FATAL_ERROR "${MANUAL} at 80 columns (${result}) has wider lines:\n${wide}")
  endif()
endif()
