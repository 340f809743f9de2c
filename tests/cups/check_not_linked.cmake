# Fails when the zorix binary names libcups among the libraries it needs: libcups is
# loaded at run time, only when a CUPS queue is printed to.
execute_process(COMMAND ${READELF} -d ${ZORIX} OUTPUT_VARIABLE dynamic RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "readelf -d ${ZORIX} failed")
endif()
if(dynamic MATCHES "NEEDED[^\n]*libcups")
  message(FATAL_ERROR "zorix links libcups:\n${dynamic}")
endif()
