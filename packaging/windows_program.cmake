# What the Windows program's downloads (the zip and the installer package) install beside it:
# its license, the kind's French read-me and the THIRD-PARTY text, with the CR LF line ends that
# every Windows editor shows. Included by their package.cmake, with the kind's read-me template
# given as WINDOWS_READ_ME.
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${packaging_build}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${WINDOWS_READ_ME} ${packaging_build}/LISEZMOI.txt @ONLY NEWLINE_STYLE CRLF)
install(FILES ${packaging_build}/LICENSE.txt ${packaging_build}/LISEZMOI.txt DESTINATION ${CMAKE_INSTALL_BINDIR})

# The others' code that the static program holds: mingw-w64's runtime and its threads, and GCC's
# runtime libraries.
include(${CMAKE_CURRENT_LIST_DIR}/third_party.cmake)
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

# What the program is made with: the compiler and its static libraries, and the resource
# compiler.
built_with_the_compiler(libmsvcrt.a libwinpthread.a libstdc++.a libgcc.a)
built_with(${CMAKE_RC_COMPILER})
