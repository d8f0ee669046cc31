# The Debian package: the program under /usr, its manual page, the Debian copyright and
# changelog, and a lintian override.
set(CPACK_GENERATOR DEB)
# A cross build's toolchain says which Debian architecture the package is for, dpkg that of a
# native build; the file's name, the release target's row, must end with it.
if(AIRE_RECTANGLE_DEBIAN_ARCHITECTURE)
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${AIRE_RECTANGLE_DEBIAN_ARCHITECTURE})
else()
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
endif()
if(NOT AIRE_RECTANGLE_PACKAGE_FILE MATCHES "_${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}\\.deb$")
  message(FATAL_ERROR "${AIRE_RECTANGLE_RELEASE_TARGET}: the package is for ${CPACK_DEBIAN_PACKAGE_ARCHITECTURE}, "
                      "which its file ${AIRE_RECTANGLE_PACKAGE_FILE} does not say")
endif()
set(CPACK_DEBIAN_FILE_NAME ${AIRE_RECTANGLE_PACKAGE_FILE})
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/normalize.cmake)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "French console program that computes the area of a rectangle")
file(READ ${CMAKE_CURRENT_LIST_DIR}/description.txt CPACK_DEBIAN_PACKAGE_DESCRIPTION)

# The copyright file in Debian's machine-readable form, with the license text of LICENSE less
# its title and copyright line: every line indented by one blank, an empty one written " .".
file(READ ${PROJECT_SOURCE_DIR}/LICENSE license_text)
string(REGEX REPLACE "^[^\n]*\n\n[^\n]*\n\n" "" license_text "${license_text}")
string(STRIP "${license_text}" license_text)
string(REPLACE "\n\n" "\n.\n" license_text "${license_text}")
string(REPLACE "\n" "\n " license_text " ${license_text}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/copyright.in ${packaging_build}/copyright @ONLY)

configure_file(${AIRE_RECTANGLE_CHANGELOG} ${packaging_build}/changelog COPYONLY)
gzip_for_install(${packaging_build}/changelog)
install(FILES ${packaging_build}/copyright ${packaging_build}/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${CMAKE_CURRENT_LIST_DIR}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides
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

# What the program and the package are made with: the compiler and its libraries, the libraries
# of the package's architecture that dpkg-shlibdeps reads its dependencies from, dpkg-deb with the
# compressors it writes the package with, and gzip (the manual page, the changelog).
built_with_the_compiler(libc.so libstdc++.so libgcc_s.so)
foreach(library libc.so.6 libstdc++.so.6 libgcc_s.so.1)
  built_with(/usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/${library})
endforeach()
built_with(dpkg-deb dpkg-shlibdeps gzip)
built_with_libraries_of(dpkg-deb "liblzma|libzstd|libz\\.|libbz2")
