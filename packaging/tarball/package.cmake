# The portable tarball: one folder to unpack anywhere, the program (static: this kind of build
# links it so), its manual page, its license, a short French read-me and the THIRD-PARTY text
# side by side.
set(CPACK_GENERATOR TGZ)
# Named as the release target's row names it; its folder, the same less .tar.gz.
string(REGEX REPLACE "\\.tar\\.gz$" "" CPACK_PACKAGE_FILE_NAME ${AIRE_RECTANGLE_PACKAGE_FILE})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/normalize.cmake)
# The processors it runs on, as the read-me names them: the 32-bit ARM program, for ARMv6, runs
# on every later 32-bit ARM too; the 32-bit x86 one needs an i686 (a Pentium Pro; its tests run
# on a Pentium II), and runs on a 64-bit PC too, whose kernel runs 32-bit programs.
if(CMAKE_SYSTEM_PROCESSOR STREQUAL "armv6")
  set(tarball_processors "ARM 32 bits, de l'ARMv6 (uname -m : armv6l)\nà l'ARMv7 et après (armv7l)")
elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "i686")
  set(tarball_processors "PC x86 32 bits, du Pentium Pro et du\nPentium II et après (uname -m : i686), et pour PC 64 bits (x86_64),\nqui lance aussi les programmes 32 bits")
else()
  set(tarball_processors "${CMAKE_SYSTEM_PROCESSOR} (uname -m : ${CMAKE_SYSTEM_PROCESSOR})")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/LISEZMOI.txt.in ${packaging_build}/LISEZMOI.txt @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${packaging_build}/LISEZMOI.txt DESTINATION ${CMAKE_INSTALL_BINDIR})

# The others' code that the static program holds: the C library and GCC's runtime libraries.
include(${CMAKE_CURRENT_LIST_DIR}/../third_party.cmake)
third_party_head(third_party_text "Le programme contient, liés statiquement, les composants qui suivent,
chacun sous sa propre licence :")
third_party_library(third_party_text "La bibliothèque C de GNU (glibc) @UPSTREAM@" "LGPL-2.1-or-later" libc.a SOURCE_OF glibc)
third_party_library(third_party_text "Les bibliothèques d'exécution de GCC @UPSTREAM@ (libstdc++, libgcc)"
                    "GPL-3.0-or-later WITH GCC-exception-3.1" libstdc++.a)
third_party_library_notice(third_party_text "de la bibliothèque C de GNU (glibc)" libc.a)
third_party_library_notice(third_party_text "de GCC et de ses bibliothèques d'exécution (libstdc++, libgcc)" libstdc++.a)
third_party_license_texts(third_party_text)
file(WRITE ${packaging_build}/THIRD-PARTY.txt "${third_party_text}")
install(FILES ${packaging_build}/THIRD-PARTY.txt DESTINATION ${CMAKE_INSTALL_BINDIR})

# What the program and the tarball are made with: the compiler and its static libraries, GNU tar
# and gzip (the normalizer writes the tarball again with them).
built_with_the_compiler(libc.a libstdc++.a libgcc.a libgcc_eh.a)
built_with(tar gzip)
