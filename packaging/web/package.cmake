# The web edition's page: one HTML file, named as the release target's row names it, with its
# .sha256, that holds everything it needs (the WebAssembly program, the terminal, the console's
# script, the styles) and asks nothing of the network. Made by the build, not by CPack.
if(NOT EMSCRIPTEN)
  message(FATAL_ERROR "The web page holds the program built for the web: configure with Emscripten (the web preset)")
endif()
find_program(AIRE_RECTANGLE_NODE node REQUIRED)
set(web_source ${CMAKE_CURRENT_LIST_DIR})
set(web_build ${PROJECT_BINARY_DIR}/packaging/web)
file(MAKE_DIRECTORY ${web_build})

# The terminal (xterm.js) and the browser tests' driver (puppeteer-core).
include(${CMAKE_CURRENT_LIST_DIR}/npm_modules.cmake)
set(AIRE_RECTANGLE_WEB_MODULES ${web_build}/node_modules CACHE INTERNAL "The web page's npm modules")
npm_modules_from_lock(${web_build} web_modules_installed)

# The others' code that the page holds, named in a comment at its top: the terminal, as the lock
# file pins it, and Emscripten's runtime and C++ library, as Debian's package has them.
include(${CMAKE_CURRENT_LIST_DIR}/../third_party.cmake)
file(READ ${web_source}/package-lock.json lock)
third_party_head(third_party_text "La page contient les composants qui suivent, chacun sous sa propre licence :")
foreach(module @xterm/xterm @xterm/addon-fit)
  string(JSON module_version GET "${lock}" packages node_modules/${module} version)
  if(module STREQUAL "@xterm/xterm")
    set(what "xterm.js, le terminal")
  else()
    set(what "l'extension de xterm.js qui ajuste le terminal à sa boîte")
  endif()
  string(APPEND third_party_text "
- ${module} ${module_version} : ${what}
  Licence : MIT ; sa notice est plus bas.
  Paquet npm : ${module} ${module_version}, tel que package-lock.json le fixe
")
endforeach()
third_party_from_debian(
  third_party_text
  "Emscripten @UPSTREAM@ : son runtime, sa bibliothèque C (de musl) et sa bibliothèque C++ (libc++ et libc++abi de LLVM), compilés dans le programme"
  "MIT ou NCSA (Emscripten), MIT (musl), Apache-2.0 WITH LLVM-exception, MIT ou NCSA (libc++, libc++abi)"
  ${EMSCRIPTEN_ROOT_PATH}/emcc.py)
# Their notices: Emscripten's, the part of its Debian copyright file that covers what the page
# holds of it (the whole file is larger than the page may be); xterm.js's own license files are
# added by the page's assembler, which reads them where npm has put them.
set(emscripten_copyright /usr/share/doc/emscripten/copyright)
execute_process(COMMAND ${AIRE_RECTANGLE_NODE} ${web_source}/copyright_part.mjs ${emscripten_copyright}
                        ${web_build}/emscripten-copyright.txt system/lib/libc/musl/ system/lib/libcxx/
                        system/lib/libcxxabi/ system/lib/compiler-rt/ COMMAND_ERROR_IS_FATAL ANY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${web_source}/copyright_part.mjs)
third_party_notice(third_party_text "d'Emscripten, de musl et de libc++" ${web_build}/emscripten-copyright.txt
                   ORIGIN ${emscripten_copyright})
third_party_license_texts(third_party_text)
file(WRITE ${web_build}/THIRD-PARTY.txt "${third_party_text}")

set(AIRE_RECTANGLE_WEB_PAGE ${PROJECT_BINARY_DIR}/${AIRE_RECTANGLE_PACKAGE_FILE}
    CACHE INTERNAL "The web page")
get_filename_component(page_name ${AIRE_RECTANGLE_WEB_PAGE} NAME)
# Every script of the page's own (its modules, the page's start and its console), whichever
# assemble.mjs inlines.
file(GLOB page_scripts CONFIGURE_DEPENDS ${web_source}/*.js ${web_source}/*.mjs)
add_custom_command(
  OUTPUT ${AIRE_RECTANGLE_WEB_PAGE} ${AIRE_RECTANGLE_WEB_PAGE}.sha256
  COMMAND ${AIRE_RECTANGLE_NODE} ${web_source}/assemble.mjs ${AIRE_RECTANGLE_WEB_PAGE} ${PROJECT_VERSION}
          $<TARGET_FILE:aire-rectangle> ${web_build}/node_modules ${web_build}/THIRD-PARTY.txt
  COMMAND ${CMAKE_COMMAND} -DFILE=${AIRE_RECTANGLE_WEB_PAGE} -P ${web_source}/../write_sha256.cmake
  DEPENDS aire-rectangle ${web_source}/assemble.mjs ${web_source}/page.html.in ${web_source}/page.css
          ${page_scripts} ${web_modules_installed}
  COMMENT "Writing ${page_name} and its checksum" VERBATIM)
add_custom_target(web_page ALL DEPENDS ${AIRE_RECTANGLE_WEB_PAGE})

# What the page is made with: Emscripten with the Clang, lld, LLVM tools and Binaryen it runs,
# node, which runs the page's assembler, and the npm packages it inlines. The tools are the ones
# Emscripten's configuration names: Debian's runs clang-14, wasm-ld-14 and llvm-ar-14, which
# come with it, where the unversioned names would need clang, lld and llvm besides.
find_program(AIRE_RECTANGLE_EM_CONFIG em-config NO_CMAKE_FIND_ROOT_PATH REQUIRED)
foreach(setting LLVM_ROOT LLVM_ADD_VERSION CLANG_ADD_VERSION BINARYEN_ROOT)
  execute_process(COMMAND ${AIRE_RECTANGLE_EM_CONFIG} ${setting} OUTPUT_VARIABLE ${setting}
                  RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT status EQUAL 0 AND setting MATCHES "_ROOT$")
    message(FATAL_ERROR "Emscripten's configuration has no ${setting}")
  elseif(NOT status EQUAL 0)
    set(${setting} "") # tools named without a version
  elseif(${setting} MATCHES "^[0-9]+$")
    set(${setting} "-${${setting}}")
  endif()
endforeach()
built_with(${EMSCRIPTEN_ROOT_PATH}/emcc.py ${LLVM_ROOT}/clang${CLANG_ADD_VERSION} ${LLVM_ROOT}/wasm-ld${LLVM_ADD_VERSION}
           ${LLVM_ROOT}/llvm-ar${LLVM_ADD_VERSION} ${BINARYEN_ROOT}/bin/wasm-opt ${AIRE_RECTANGLE_NODE})
write_build_information(LOCK_FILE ${web_source}/package-lock.json NPM_MODULES @xterm/xterm @xterm/addon-fit)
