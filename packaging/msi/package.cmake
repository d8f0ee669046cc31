# The Windows installer package (.msi), for the machines that a school's IT manages: the program
# installed for every user under Program Files with its read-me, license and THIRD-PARTY text, a
# Start-menu shortcut, the program on the PATH, an upgrade code that lets a newer version replace
# an older one. Written by the build with wixl (packaging/msi/build.cmake), not by CPack.
set(packaging_build ${PROJECT_BINARY_DIR}/packaging)
set(msi_build ${packaging_build}/msi)
file(MAKE_DIRECTORY ${msi_build})
set(WINDOWS_READ_ME ${CMAKE_CURRENT_LIST_DIR}/LISEZMOI.txt.in)
include(${CMAKE_CURRENT_LIST_DIR}/../windows_program.cmake)

# Windows Installer's words for the row's system.
if(AIRE_RECTANGLE_SYSTEM STREQUAL "win64")
  set(msi_architecture x64)
  set(msi_program_files ProgramFiles64Folder)
  set(msi_win64 yes)
elseif(AIRE_RECTANGLE_SYSTEM STREQUAL "win32")
  set(msi_architecture x86)
  set(msi_program_files ProgramFilesFolder)
  set(msi_win64 no)
else()
  message(FATAL_ERROR "${AIRE_RECTANGLE_RELEASE_TARGET}: an installer package is for win64 or win32, "
                      "not ${AIRE_RECTANGLE_SYSTEM}")
endif()
# The upgrade code, in the template, never changes; build.cmake derives the product code and the
# package code from it, the version and the system.
file(READ ${CMAKE_CURRENT_LIST_DIR}/aire-rectangle.wxs.in wxs)
string(REGEX MATCH "UpgradeCode=\"([0-9A-F-]+)\"" upgrade "${wxs}")
set(msi_upgrade_code ${CMAKE_MATCH_1})
# The Apps list's icon: a rectangle, drawn at 16 and 32 pixels.
set(msi_icon ${CMAKE_CURRENT_LIST_DIR}/aire-rectangle.ico)
configure_file(${CMAKE_CURRENT_LIST_DIR}/aire-rectangle.wxs.in ${msi_build}/aire-rectangle.wxs @ONLY)
# The release's time, which SOURCE_DATE_EPOCH gives string(TIMESTAMP).
string(TIMESTAMP msi_when "%Y-%m-%d %H:%M:%S" UTC)

set(msi_package ${PROJECT_BINARY_DIR}/${AIRE_RECTANGLE_PACKAGE_FILE})
# What build.cmake needs, in a file of its own: the installer package's tests give it to
# build.cmake too, to make the package of an older version that this one must replace.
file(CONFIGURE OUTPUT ${msi_build}/settings.cmake CONTENT [[
set(BUILD "@PROJECT_BINARY_DIR@")
set(STAGE "@msi_build@/stage")
set(WXS "@msi_build@/aire-rectangle.wxs")
set(OUTPUT "@msi_package@")
set(VERSION "@PROJECT_VERSION@")
set(SYSTEM "@AIRE_RECTANGLE_SYSTEM@")
set(ARCHITECTURE "@msi_architecture@")
set(UPGRADE_CODE "@msi_upgrade_code@")
set(WHEN "@msi_when@")
set(EPOCH "@AIRE_RECTANGLE_RELEASE_EPOCH@")
set(AUTHOR "les auteurs d'aire-rectangle")
set(ICON "@msi_icon@")
]] @ONLY)
add_custom_command(
  OUTPUT ${msi_package} ${msi_package}.sha256
  COMMAND ${CMAKE_COMMAND} -DSETTINGS=${msi_build}/settings.cmake -P ${CMAKE_CURRENT_LIST_DIR}/build.cmake
  DEPENDS aire-rectangle ${msi_build}/aire-rectangle.wxs ${msi_build}/settings.cmake ${packaging_build}/LICENSE.txt
          ${packaging_build}/LISEZMOI.txt ${packaging_build}/THIRD-PARTY.txt ${CMAKE_CURRENT_LIST_DIR}/build.cmake
          ${msi_icon}
  COMMENT "Writing ${AIRE_RECTANGLE_PACKAGE_FILE} and its checksum" VERBATIM)
add_custom_target(msi_package ALL DEPENDS ${msi_package})

# What the package is made with: CMake, which installs and strips the program, wixl with the libraries it writes the package and its cabinet
# with, msibuild, and the stopped clock of faketime.
built_with(${CMAKE_COMMAND} wixl msibuild faketime)
built_with_libraries_of(wixl "libmsi|libgcab|libz\\.")
write_build_information()
