# The checks that need no root, run by the build of the `lint` preset: clang-tidy and cppcheck
# on each source as it is compiled (CMAKE_CXX_CLANG_TIDY and CMAKE_CXX_CPPCHECK, set by the preset,
# with each target's own include folders), and here the layout of every C++ file (clang-format,
# .clang-format being the one word on it) and the manual page's lint. Any finding fails the build.
find_program(AIRE_RECTANGLE_CLANG_FORMAT clang-format REQUIRED)
file(GLOB_RECURSE formatted_sources CONFIGURE_DEPENDS
     ${PROJECT_SOURCE_DIR}/calculation/*.[ch]pp ${PROJECT_SOURCE_DIR}/console_input/*.[ch]pp
     ${PROJECT_SOURCE_DIR}/tests/*.[ch]pp)
add_custom_target(lint_layout ALL
                  COMMAND ${AIRE_RECTANGLE_CLANG_FORMAT} --dry-run -Werror ${formatted_sources}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  COMMENT "Checking the layout of ${PROJECT_NAME}'s C++ files with clang-format" VERBATIM)
add_custom_target(lint_manual_page ALL
                  COMMAND ${PROJECT_SOURCE_DIR}/docs/lint-manual-page ${PROJECT_BINARY_DIR}/docs/aire-rectangle.1
                  COMMENT "Linting the manual page with man and mandoc" VERBATIM)
