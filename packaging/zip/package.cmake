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
set(WINDOWS_READ_ME ${CMAKE_CURRENT_LIST_DIR}/LISEZMOI.txt.in)
include(${CMAKE_CURRENT_LIST_DIR}/../windows_program.cmake)

# What the zip is made with: CPack's libarchive and zlib, which compress the members, and
# strip-nondeterminism with its Perl library for zips, which writes the zip again.
built_with(${AIRE_RECTANGLE_STRIP_NONDETERMINISM} /usr/share/perl5/Archive/Zip.pm)
built_with_libraries_of(cmake "libarchive|libz\\.")
