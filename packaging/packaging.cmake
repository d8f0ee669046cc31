# The packages users install: a Debian package on Linux, a portable tarball for any Linux, a zip
# for Windows. The `debian*`, `linux-*` and `windows` workflow presets make them with CPack from
# the install rules of the project.

set(CPACK_PACKAGE_VENDOR "the aire-rectangle authors")
set(CPACK_PACKAGE_CONTACT "aire-rectangle authors <aire-rectangle@example.org>")
set(CPACK_STRIP_FILES ON)
# A SHA-256 checksum file beside each package, in the form `sha256sum -c` checks.
set(CPACK_PACKAGE_CHECKSUM SHA256)

set(packaging_source ${CMAKE_CURRENT_LIST_DIR})
set(packaging_build ${PROJECT_BINARY_DIR}/packaging)

# Folders as every package has them, whatever the umask of whoever builds: those that install()
# makes and those that CPack makes itself.
set(CPACK_PRE_BUILD_SCRIPTS ${packaging_source}/normalize_staging.cmake)

if(WIN32)
  # One folder to unzip: the program, its license and a short French read-me side by side, the
  # texts with the CR LF line ends that every Windows editor shows.
  set(CPACK_GENERATOR ZIP)
  set(CPACK_POST_BUILD_SCRIPTS ${packaging_source}/normalize_zip.cmake)
  # The zip's normalizer, looked for now so that a missing one stops the configure rather than
  # the package.
  find_program(AIRE_RECTANGLE_STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)

  # The program's version information (Explorer shows it in its Properties) and its manifest,
  # compiled into it by windres.
  enable_language(RC)
  string(TIMESTAMP release_year "%Y" UTC)
  set(manifest ${packaging_build}/aire-rectangle.exe.manifest)
  configure_file(${packaging_source}/aire-rectangle.exe.manifest.in ${manifest} @ONLY)
  configure_file(${packaging_source}/aire-rectangle.rc.in ${packaging_build}/aire-rectangle.rc @ONLY)
  target_sources(aire-rectangle PRIVATE ${packaging_build}/aire-rectangle.rc)
  # No link time in the PE header; the strip that CPack runs writes the release's date there.
  target_link_options(aire-rectangle PRIVATE LINKER:--no-insert-timestamp)
  configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${packaging_build}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
  configure_file(${packaging_source}/LISEZMOI.txt.in ${packaging_build}/LISEZMOI.txt @ONLY
                 NEWLINE_STYLE CRLF)
  install(FILES ${packaging_build}/LICENSE.txt ${packaging_build}/LISEZMOI.txt
          DESTINATION ${CMAKE_INSTALL_BINDIR})
elseif(AIRE_RECTANGLE_PORTABLE)
  # One folder to unpack anywhere: the program, its manual page, its license and a short French
  # read-me side by side.
  set(CPACK_GENERATOR TGZ)
  set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
  set(CPACK_POST_BUILD_SCRIPTS ${packaging_source}/normalize_tarball.cmake)
  configure_file(${packaging_source}/LISEZMOI-linux.txt.in ${packaging_build}/LISEZMOI.txt @ONLY)
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${packaging_build}/LISEZMOI.txt DESTINATION ${CMAKE_INSTALL_BINDIR})
else()
  set(CPACK_GENERATOR DEB)
  # A cross build's toolchain says which Debian architecture the package is for.
  if(AIRE_RECTANGLE_DEBIAN_ARCHITECTURE)
    set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${AIRE_RECTANGLE_DEBIAN_ARCHITECTURE})
  endif()
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_SECTION math)
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  set(CPACK_POST_BUILD_SCRIPTS ${packaging_source}/normalize_deb.cmake)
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

  configure_file(${AIRE_RECTANGLE_CHANGELOG} ${packaging_build}/changelog COPYONLY)
  gzip_for_install(${packaging_build}/changelog)
  install(FILES ${packaging_build}/copyright ${packaging_build}/changelog.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  install(FILES ${packaging_source}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
          RENAME ${PROJECT_NAME})

  # A stripped install (CPack's, or cmake --install --strip) also drops the compiler's notes in
  # the .comment section, as Debian's dh_strip does.
  string(CONFIGURE [[
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND "@CMAKE_OBJCOPY@" --remove-section=.comment
                      "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/@CMAKE_INSTALL_BINDIR@/$<TARGET_FILE_NAME:aire-rectangle>"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()
  ]] remove_comment_section @ONLY)
  install(CODE "${remove_comment_section}")
endif()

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
