# The folders an install makes, recorded so that the build folder's uninstall.cmake, which
# removes what install_manifest.txt lists, removes them too once they are empty. Included
# before any install rule, so that the record is made before anything is installed.
set(ZORIX_INSTALL_FOLDERS ${CMAKE_INSTALL_BINDIR} ${CMAKE_INSTALL_MANDIR}/man1 ${CMAKE_INSTALL_DOCDIR})
configure_file(${CMAKE_CURRENT_LIST_DIR}/record_install_folders.cmake.in
               ${CMAKE_BINARY_DIR}/record_install_folders.cmake @ONLY)
configure_file(${CMAKE_CURRENT_LIST_DIR}/uninstall.cmake.in ${CMAKE_BINARY_DIR}/uninstall.cmake @ONLY)
install(SCRIPT ${CMAKE_BINARY_DIR}/record_install_folders.cmake)
