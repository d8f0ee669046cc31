# The packages users install, one kind a build, as the release target's row names it (deb, a
# Debian package; tarball, a portable tarball for any Linux; zip, the Windows zip; msi, the
# Windows installer package; web, the web page), and packaging/KIND/ holds what that kind is made
# of. A build that names no target installs the program and its manual page alone, and has
# nothing for CPack.
if(NOT AIRE_RECTANGLE_PACKAGE)
  return()
endif()
if(NOT EXISTS ${CMAKE_CURRENT_LIST_DIR}/${AIRE_RECTANGLE_PACKAGE}/package.cmake)
  message(FATAL_ERROR "${AIRE_RECTANGLE_RELEASE_TARGET} is of the kind ${AIRE_RECTANGLE_PACKAGE}, "
                      "which packaging/ has no folder for")
endif()
include(${CMAKE_CURRENT_LIST_DIR}/build_information.cmake)
# The web page and the Windows installer package are files that the build writes itself.
if(AIRE_RECTANGLE_PACKAGE MATCHES "^(web|msi)$")
  include(${CMAKE_CURRENT_LIST_DIR}/${AIRE_RECTANGLE_PACKAGE}/package.cmake)
  return()
endif()
# CPack, which writes every other kind.
built_with(${CMAKE_COMMAND})

set(CPACK_PACKAGE_VENDOR "the aire-rectangle authors")
set(CPACK_PACKAGE_CONTACT "aire-rectangle authors <aire-rectangle@example.org>")
set(CPACK_STRIP_FILES ON)
# A SHA-256 checksum file beside each package, in the form `sha256sum -c` checks.
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(packaging_build ${PROJECT_BINARY_DIR}/packaging)

include(${CMAKE_CURRENT_LIST_DIR}/${AIRE_RECTANGLE_PACKAGE}/package.cmake)
write_build_information()

# Read by cpack as it runs. Every time it writes (the archives' members, gzip headers and,
# through strip, the Windows program's PE time stamp) is then the release's, and the zip's local
# times are those of UTC, whatever the time zone of whoever builds.
file(CONFIGURE OUTPUT ${packaging_build}/cpack_project_config.cmake CONTENT [[
set(ENV{SOURCE_DATE_EPOCH} @AIRE_RECTANGLE_RELEASE_EPOCH@)
set(ENV{TZ} UTC)
set(AIRE_RECTANGLE_STRIP_NONDETERMINISM "@AIRE_RECTANGLE_STRIP_NONDETERMINISM@")
# dpkg-shlibdeps looks for the libraries of the package's architecture, not of the build's.
if(NOT "@AIRE_RECTANGLE_DEBIAN_ARCHITECTURE@" STREQUAL "")
  set(ENV{DEB_HOST_ARCH} "@AIRE_RECTANGLE_DEBIAN_ARCHITECTURE@")
  set(ENV{DEB_HOST_MULTIARCH} "@CMAKE_LIBRARY_ARCHITECTURE@")
endif()
]] @ONLY)
set(CPACK_PROJECT_CONFIG_FILE ${packaging_build}/cpack_project_config.cmake)

include(CPack)
