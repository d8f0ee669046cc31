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

# The page's JavaScript and its tests: ESLint's recommended rules (packaging/web/eslint.config.mjs)
# and Prettier's layout (packaging/web/.prettierrc.json), at the versions that the page's
# package-lock.json pins, installed into the build without running any package's scripts.
find_program(AIRE_RECTANGLE_NODE node REQUIRED)
include(${PROJECT_SOURCE_DIR}/packaging/web/npm_modules.cmake)
set(web_source ${PROJECT_SOURCE_DIR}/packaging/web)
set(javascript_lint ${PROJECT_BINARY_DIR}/javascript-lint)
file(GLOB javascript_sources CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR} ${web_source}/*.js ${web_source}/*.mjs
     ${PROJECT_SOURCE_DIR}/tests/*.mjs ${PROJECT_SOURCE_DIR}/tests/support/*.mjs ${PROJECT_SOURCE_DIR}/bench/*.mjs)
npm_modules_from_lock(${javascript_lint} javascript_modules_installed)
# The configuration beside the modules, where its imports find them; its patterns are read from
# the top of the sources, where ESLint runs.
add_custom_target(lint_javascript ALL
                  COMMAND ${CMAKE_COMMAND} -E copy ${web_source}/eslint.config.mjs ${javascript_lint}
                  COMMAND ${AIRE_RECTANGLE_NODE} ${javascript_lint}/node_modules/eslint/bin/eslint.js
                          --config ${javascript_lint}/eslint.config.mjs --max-warnings 0 ${javascript_sources}
                  COMMAND ${AIRE_RECTANGLE_NODE} ${javascript_lint}/node_modules/prettier/bin/prettier.cjs
                          --config ${web_source}/.prettierrc.json --check ${javascript_sources}
                  WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                  DEPENDS ${javascript_modules_installed} ${web_source}/eslint.config.mjs
                  COMMENT "Checking the page's JavaScript with ESLint and Prettier" VERBATIM)
