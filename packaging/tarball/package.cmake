# The portable tarball: one folder to unpack anywhere, the program (static, from the portable
# build), its manual page, its license and a short French read-me side by side.
if(NOT AIRE_RECTANGLE_PORTABLE)
  message(FATAL_ERROR "A portable tarball holds the portable program: configure with -DAIRE_RECTANGLE_PORTABLE=ON")
endif()
set(CPACK_GENERATOR TGZ)
set(CPACK_PACKAGE_FILE_NAME ${PROJECT_NAME}-${PROJECT_VERSION}-linux-${CMAKE_SYSTEM_PROCESSOR})
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/normalize.cmake)
configure_file(${CMAKE_CURRENT_LIST_DIR}/LISEZMOI.txt.in ${packaging_build}/LISEZMOI.txt @ONLY)
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE ${packaging_build}/LISEZMOI.txt DESTINATION ${CMAKE_INSTALL_BINDIR})
