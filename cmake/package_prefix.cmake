# Read by cpack for each package it makes: a Debian package installs into /usr, and zorix
# looks for zorix-render under the prefix it was built for, so the build must be made for /usr.
if(CPACK_GENERATOR STREQUAL "DEB" AND NOT CPACK_PACKAGING_INSTALL_PREFIX STREQUAL "/usr")
  message(FATAL_ERROR "A Debian package installs into /usr, and this build is made for "
                      "${CPACK_PACKAGING_INSTALL_PREFIX}: build the package in a build folder of its own, "
                      "configured with -DCMAKE_INSTALL_PREFIX=/usr")
endif()
