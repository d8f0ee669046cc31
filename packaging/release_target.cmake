# The release target this build makes: the row of packaging/release-targets whose preset
# AIRE_RECTANGLE_RELEASE_TARGET names (the release presets set it to their own name). The row is
# the one place that says the target's kind of package, its file's name and how its program is
# linked: this reads them into AIRE_RECTANGLE_PACKAGE, AIRE_RECTANGLE_PACKAGE_FILE and
# AIRE_RECTANGLE_LINKING, and stops where the toolchain builds for another system than the row
# names. A build that names no target makes no package and links its program as any program of
# the system is (pie).
set(AIRE_RECTANGLE_PACKAGE "")
set(AIRE_RECTANGLE_PACKAGE_FILE "")
set(AIRE_RECTANGLE_LINKING pie)
set(AIRE_RECTANGLE_SYSTEM "")
if(NOT AIRE_RECTANGLE_RELEASE_TARGET)
  return()
endif()
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/release-targets rows REGEX "^${AIRE_RECTANGLE_RELEASE_TARGET}[ \t]")
list(LENGTH rows row_count)
if(NOT row_count EQUAL 1)
  message(FATAL_ERROR "AIRE_RECTANGLE_RELEASE_TARGET is ${AIRE_RECTANGLE_RELEASE_TARGET}: "
                      "packaging/release-targets has no such row")
endif()
string(REGEX REPLACE "[ \t]+" ";" row "${rows}")
list(GET row 1 AIRE_RECTANGLE_PACKAGE)
list(GET row 2 file_pattern)
list(GET row 3 system)
list(GET row 5 AIRE_RECTANGLE_LINKING)
string(REPLACE VERSION ${PROJECT_VERSION} AIRE_RECTANGLE_PACKAGE_FILE ${file_pattern})
# Its system, for the kinds whose files name it in their own words (an installer package's
# architecture).
set(AIRE_RECTANGLE_SYSTEM ${system})

# The system the toolchain builds for, as the package writes it: a tarball's folder is named for
# its processor, a Windows program is win64 or win32 by the size of its pointers, and the Debian
# package's architecture is checked where CPack learns it.
if(AIRE_RECTANGLE_PACKAGE STREQUAL "tarball")
  set(built_for ${CMAKE_SYSTEM_PROCESSOR})
elseif(AIRE_RECTANGLE_PACKAGE MATCHES "^(zip|msi)$")
  set(built_for "not Windows")
  if(WIN32)
    math(EXPR bits "${CMAKE_SIZEOF_VOID_P} * 8")
    set(built_for win${bits})
  endif()
elseif(AIRE_RECTANGLE_PACKAGE STREQUAL "web" AND EMSCRIPTEN)
  set(built_for wasm32)
else()
  set(built_for ${system})
endif()
if(NOT built_for STREQUAL system)
  message(FATAL_ERROR "${AIRE_RECTANGLE_RELEASE_TARGET}: packaging/release-targets says ${system}, "
                      "but the toolchain builds for ${built_for}")
endif()
