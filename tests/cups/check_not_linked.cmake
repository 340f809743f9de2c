# Fails when the program ZORIX (zorix or zorix-render) names one of LIBRARIES (a regular
# expression, libcups when not given) among the libraries it needs: zorix loads libcups at
# run time, only when a CUPS queue is printed to, and the renderer's libraries are
# zorix-render's alone, which draws with a font of its own and needs no font libraries.
if(NOT LIBRARIES)
  set(LIBRARIES libcups)
endif()
execute_process(COMMAND ${READELF} -d ${ZORIX} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf -d ${ZORIX} failed")
endif()
if(dynamic MATCHES "NEEDED[^\n]*(${LIBRARIES})")
  get_filename_component(program ${ZORIX} NAME)
  message(FATAL_ERROR "${program} links ${CMAKE_MATCH_1}:\n${dynamic}")
endif()
