# The web edition's page: one HTML file, build/PRESET/aire-rectangle-VERSION-web.html, with its
# .sha256, that holds everything it needs (the WebAssembly program, the terminal, the console's
# script, the styles) and asks nothing of the network. Made by the build, not by CPack.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "The web page holds the program built for the web: configure with Emscripten (the web preset)")
endif()
find_program(AIRE_RECTANGLE_NODE node REQUIRED)
find_program(AIRE_RECTANGLE_NPM npm REQUIRED)
set(web_source ${CMAKE_CURRENT_LIST_DIR})
set(web_build ${PROJECT_BINARY_DIR}/packaging/web)
file(MAKE_DIRECTORY ${web_build})

# The terminal (xterm.js) and the browser tests' driver (puppeteer-core), as the lock file pins
# them with their integrity hashes, installed without running any package's scripts.
set(AIRE_RECTANGLE_WEB_MODULES ${web_build}/node_modules CACHE INTERNAL "The web page's npm modules")
add_custom_command(
  OUTPUT ${web_build}/node_modules/.package-lock.json
  COMMAND ${CMAKE_COMMAND} -E copy ${web_source}/package.json ${web_source}/package-lock.json ${web_build}
  COMMAND ${AIRE_RECTANGLE_NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error
  WORKING_DIRECTORY ${web_build}
  DEPENDS ${web_source}/package.json ${web_source}/package-lock.json
  COMMENT "Installing the web page's npm modules from package-lock.json" VERBATIM)

set(AIRE_RECTANGLE_WEB_PAGE ${PROJECT_BINARY_DIR}/${PROJECT_NAME}-${PROJECT_VERSION}-web.html
    CACHE INTERNAL "The web page")
get_filename_component(page_name ${AIRE_RECTANGLE_WEB_PAGE} NAME)
add_custom_command(
  OUTPUT ${AIRE_RECTANGLE_WEB_PAGE} ${AIRE_RECTANGLE_WEB_PAGE}.sha256
  COMMAND ${AIRE_RECTANGLE_NODE} ${web_source}/assemble.mjs ${AIRE_RECTANGLE_WEB_PAGE} ${PROJECT_VERSION}
          $<TARGET_FILE:aire-rectangle> ${web_build}/node_modules
  COMMAND ${CMAKE_COMMAND} -DFILE=${AIRE_RECTANGLE_WEB_PAGE} -P ${web_source}/write_sha256.cmake
  DEPENDS aire-rectangle ${web_source}/assemble.mjs ${web_source}/page.html.in ${web_source}/page.css
          ${web_source}/console.js ${web_build}/node_modules/.package-lock.json
  COMMENT "Writing ${page_name} and its checksum" VERBATIM)
add_custom_target(web_page ALL DEPENDS ${AIRE_RECTANGLE_WEB_PAGE})
