# The Windows zip: one folder to unzip, the program, its license and a short French read-me side
# by side, the texts with the CR LF line ends that every Windows editor shows.
set(CPACK_GENERATOR ZIP)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/normalize.cmake)
# The zip's normalizer, looked for now so that a missing one stops the configure rather than the
# package.
find_program(AIRE_RECTANGLE_STRIP_NONDETERMINISM strip-nondeterminism REQUIRED)
configure_file(${PROJECT_SOURCE_DIR}/LICENSE ${packaging_build}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
configure_file(${CMAKE_CURRENT_LIST_DIR}/LISEZMOI.txt.in ${packaging_build}/LISEZMOI.txt @ONLY
               NEWLINE_STYLE CRLF)
install(FILES ${packaging_build}/LICENSE.txt ${packaging_build}/LISEZMOI.txt DESTINATION ${CMAKE_INSTALL_BINDIR})
