# The Debian package, `cpack -G DEB` in a release build (scripts/package):
# voltrim_VERSION_ARCH.deb, installing to /usr, its dependencies worked out
# by dpkg-shlibdeps from the programs' shared libraries. The libraries the
# layer loads on first use (voltrim_lazy_module) are named by hand, as the
# Debian packages that hold them here, and so is a font for fontconfig to
# find.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME voltrim)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "battery gauge in the top-right corner of the screen")
set(CPACK_PACKAGE_DESCRIPTION "A small top-most window that estimates the battery's charge from its voltage, \
as a handheld's gauge does, and shows it with two digits and a coloured fill; tap it for the \
battery's status. With voltrim-indicator, a stand-in for the shell's own indicator, and voltrim-sim, \
which runs the gauge on a virtual device from a scenario file.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "The Voltrim developers")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

set(depends fonts-dejavu-core)
find_program(DPKG_QUERY dpkg-query)
get_property(lazy GLOBAL PROPERTY VOLTRIM_LAZY_LIBRARIES)
foreach(library IN LISTS lazy)
  if(NOT DPKG_QUERY)
    break()
  endif()
  execute_process(COMMAND ${DPKG_QUERY} -S ${library} OUTPUT_VARIABLE owner RESULT_VARIABLE rc ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(WARNING "no Debian package holds ${library}: the package will not depend on it")
    continue()
  endif()
  # "libfreetype6:amd64: /usr/lib/x86_64-linux-gnu/libfreetype.so.6"
  string(REGEX MATCH "^[^:,]+" package "${owner}")
  list(APPEND depends ${package})
endforeach()
list(REMOVE_DUPLICATES depends)
list(JOIN depends ", " CPACK_DEBIAN_PACKAGE_DEPENDS)

include(CPack)
