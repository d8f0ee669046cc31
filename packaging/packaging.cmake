# The packages users install: a Debian package on Linux, a zip for Windows. The `debian` and
# `windows` workflow presets make them with CPack from the install rules of the project.

set(CPACK_PACKAGE_VENDOR "the aire-rectangle authors")
set(CPACK_PACKAGE_CONTACT "aire-rectangle authors <aire-rectangle@example.org>")
set(CPACK_STRIP_FILES ON)

set(packaging_source ${CMAKE_CURRENT_LIST_DIR})
set(packaging_build ${PROJECT_BINARY_DIR}/packaging)

if(WIN32)
  # One folder to unzip: the program, its license and a short French read-me side by side, the
  # texts with the CR LF line ends that every Windows editor shows.
  set(CPACK_GENERATOR ZIP)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${packaging_build}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${packaging_source}/LISEZMOI.txt.in ${packaging_build}/LISEZMOI.txt @ONLY
                 NEWLINE_STYLE CRLF)
  install(FILES ${packaging_build}/LICENSE.txt ${packaging_build}/LISEZMOI.txt
          DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "French console program that computes the area of a rectangle")
  file(READ ${packaging_source}/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)

  # The copyright file in Debian's machine-readable form, with the license text of LICENSE less
  # its title and copyright line: every line indented by one blank, an empty one written " .".
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
  string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" license_text "${license_text}")
  string(STRIP "${license_text}" license_text)
  string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
  string(REPLACE "\n" "\n " license_text " ${license_text}")
  configure_file(${packaging_source}/copyright.in ${packaging_build}/copyright @ONLY)

  configure_file(${packaging_source}/changelog.in ${packaging_build}/changelog @ONLY)
  gzip_for_install(${packaging_build}/changelog)
  install(FILES ${packaging_build}/copyright ${packaging_build}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
endif()

include(CPack)
