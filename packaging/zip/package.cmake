# The Windows zip: one folder to unzip, the program, its license, a short French read-me and the
# THIRD-PARTY text side by side, the texts with the CR LF line ends that every Windows editor
# shows.
set(CPACK_GENERATOR ZIP)
# Named as the release target's row names it; its folder, the same less .zip.
string(REGEX REPLACE "\\.zip$" "" CPACK_PACKAGE_FILE_NAME ${AIRE_RECTANGLE_PACKAGE_FILE})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/normalize.cmake)
# The zip's normalizer, looked for now so that a missing one stops the configure rather than the
# package.
find_program(AIRE_RECTANGLE_STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${packaging_build}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_CURRENT_LIST_DIR}/LISEZMOI.txt.in ${packaging_build}/LISEZMOI.txt @ONLY
               NEWLINE_STYLE CRLF)
install(FILES ${packaging_build}/LICENSE.txt ${packaging_build}/LISEZMOI.txt DESTINATION ${CMAKE_INSTALL_BINDIR})

# The others' code that the static program holds: mingw-w64's runtime and its threads, and GCC's
# runtime libraries.
include(${CMAKE_CURRENT_LIST_DIR}/../third_party.cmake)
third_party_head(third_party_text "Le programme contient, liés statiquement, les composants qui suivent,
chacun sous sa propre licence :")
third_party_library(third_party_text "Le runtime de mingw-w64 @UPSTREAM@ (CRT)" "ZPL-2.1, et domaine public pour une part" libmsvcrt.a)
third_party_library(third_party_text "winpthreads de mingw-w64 @UPSTREAM@" "MIT (expat), et BSD-3-Clause pour une part" libwinpthread.a)
third_party_library(third_party_text "Les bibliothèques d'exécution de GCC @UPSTREAM@ (libstdc++, libgcc)"
                    "GPL-3.0-or-later WITH GCC-exception-3.1" libstdc++.a)
third_party_library_notice(third_party_text "de mingw-w64 (son runtime et winpthreads)" libmsvcrt.a)
third_party_library_notice(third_party_text "de GCC et de ses bibliothèques d'exécution (libstdc++, libgcc)" libstdc++.a)
third_party_license_texts(third_party_text)
# With CR LF; written as it is, since the notices may hold anything that a configure would
# replace.
string(REPLACE "\n" "\r\n" third_party_text "${third_party_text}")
file(WRITE ${packaging_build}/THIRD-PARTY.txt "${third_party_text}")
install(FILES ${packaging_build}/THIRD-PARTY.txt DESTINATION ${CMAKE_INSTALL_BINDIR})

# What the program and the zip are made with: the compiler and its static libraries, the
# resource compiler, CPack's libarchive and zlib, which compress the members, and
# strip-nondeterminism with its Perl library for zips, which writes the zip again.
built_with_the_compiler(libmsvcrt.a libwinpthread.a libstdc++.a libgcc.a)
built_with(${CMAKE_RC_COMPILER} ${AIRE_RECTANGLE_STRIP_NONDETERMINISM} /usr/share/perl5/Archive/Zip.pm)
built_with_libraries_of(cmake "libarchive|libz\\.")
