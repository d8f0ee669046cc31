# The npm modules of the page's package.json, as its package-lock.json pins them with their
# integrity hashes (the terminal, the browser tests' driver, ESLint and Prettier), installed by
# `npm ci` into a folder of the build without running any package's scripts. Included by the
# page's build and by the lint.
find_program(AIRE_RECTANGLE_NPM npm REQUIRED)

# Installs them into `folder`/node_modules as the build runs; `out` names the file that npm writes
# last, for a command that needs them to depend on. With OPTIONAL, a failed install (no network,
# no registry) says so and leaves the build going, for tests that are then skipped.
function(npm_modules_from_lock folder out)
  set(lock_folder ${PROJECT_SOURCE_DIR}/packaging/web)
  file(MAKE_DIRECTORY ${folder})
  set(install ${AIRE_RECTANGLE_NPM} ci --ignore-scripts --no-audit --no-fund --loglevel=error)
  if(ARGV2 STREQUAL "OPTIONAL")
    list(JOIN install " " install_line)
    set(install sh -c "${install_line} || echo 'npm could not install the modules of package-lock.json: their tests are skipped'")
  endif()
  add_custom_command(
    OUTPUT ${folder}/node_modules/.package-lock.json
    COMMAND ${CMAKE_COMMAND} -E copy ${lock_folder}/package.json ${lock_folder}/package-lock.json ${folder}
    COMMAND ${install}
    WORKING_DIRECTORY ${folder}
    DEPENDS ${lock_folder}/package.json ${lock_folder}/package-lock.json
    COMMENT "Installing the npm modules of package-lock.json into ${folder}" VERBATIM)
  set(${out} ${folder}/node_modules/.package-lock.json PARENT_SCOPE)
endfunction()
