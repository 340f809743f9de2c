# Fails when the zorix binary names one of LIBRARIES (a regular expression, libcups when
# not given) among the libraries it needs: libcups is loaded at run time, only when a CUPS
# queue is printed to, and the renderer's libraries only by zorix-render.
if(NOT LIBRARIES)
  set(LIBRARIES libcups)
endif()
execute_process(COMMAND ${READELF} -d ${ZORIX} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf -d ${ZORIX} failed")
endif()
if(dynamic MATCHES "NEEDED[^\n]*(${LIBRARIES})")
  message(FATAL_ERROR "zorix links ${CMAKE_MATCH_1}:\n${dynamic}")
endif()
