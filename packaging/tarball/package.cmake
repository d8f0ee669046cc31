# The portable tarball: one folder to unpack anywhere, the program (static: this kind of build
# links it so), its manual page, its license and a short French read-me side by side.
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/normalize.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/LISEZMOI.txt.in ${packaging_build}/LISEZMOI.txt @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${packaging_build}/LISEZMOI.txt DESTINATION ${CMAKE_INSTALL_BINDIR})
