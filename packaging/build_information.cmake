# The build information written beside each download, FILE.buildinfo, in the form of Debian's
# .buildinfo files: the release and its changelog entry, the commit of the sources, the system
# that built it, and the Debian packages, with their versions, of every program and library whose
# output is in the download (the compiler, the C and C++ libraries, the linker, the archivers and
# compressors, the tools that normalize the file), and, for the web page, the npm packages it
# inlines, as the lock file pins them. Whoever has the same sources and the same packages gets
# the same bytes; packaging/release's rebuild compares this file too. Nothing in it depends on
# where, when or by whom the build is made.
#
# A kind's package.cmake names what it builds with through built_with(); packaging.cmake calls
# write_build_information() once the kind has said it all.

# The Debian packages that hold a file, as dpkg names them (NAME or NAME:ARCH), in `out`: the
# package of the path as given (a development package's link to a library, say) and that of the
# file it leads to. On a system whose /bin and /lib are /usr's, dpkg may know a file of /usr/bin
# or /usr/lib by its /bin or /lib name.
function(debian_packages_of file out)
  cmake_path(SET given NORMALIZE "${file}")
  file(REAL_PATH ${file} resolved)
  set(packages "")
  foreach(path IN ITEMS ${given} ${resolved})
    set(names ${path})
    if(path MATCHES "^/usr(/(s?bin|lib[^/]*)/.*)$")
      list(APPEND names ${CMAKE_MATCH_1})
    endif()
    foreach(name IN LISTS names)
      execute_process(COMMAND dpkg-query -S ${name} OUTPUT_VARIABLE owner RESULT_VARIABLE status ERROR_QUIET
                      OUTPUT_STRIP_TRAILING_WHITESPACE)
      if(status EQUAL 0)
        string(REGEX REPLACE "\n.*" "" owner "${owner}")
        string(REGEX REPLACE ": .*" "" owner "${owner}")
        string(REGEX REPLACE ",.*" "" owner "${owner}")
        list(APPEND packages ${owner})
        break()
      endif()
    endforeach()
  endforeach()
  if(NOT packages)
    message(FATAL_ERROR "${file} is in no Debian package: the build information cannot name what built the download")
  endif()
  list(REMOVE_DUPLICATES packages)
  set(${out} ${packages} PARENT_SCOPE)
endfunction()

# The files, programs or libraries, whose Debian packages made the download's bytes. A name
# that is no absolute path is looked for on PATH.
function(built_with)
  foreach(item IN LISTS ARGN)
    if(NOT IS_ABSOLUTE "${item}")
      find_program(built_with_program_${item} ${item} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
      set(item ${built_with_program_${item}})
    endif()
    debian_packages_of(${item} packages)
    set_property(GLOBAL APPEND PROPERTY AIRE_RECTANGLE_BUILT_WITH ${packages})
  endforeach()
endfunction()

# The shared libraries that a program given runs with here (ldd's list), those whose names
# match the pattern: the compressors that an archiver calls through its libraries, say.
function(built_with_libraries_of program pattern)
  find_program(built_with_program_${program} ${program} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
  execute_process(COMMAND ldd ${built_with_program_${program}} OUTPUT_VARIABLE lines COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "=> /[^ \n]+" libraries "${lines}")
  list(TRANSFORM libraries REPLACE "^=> " "")
  list(FILTER libraries INCLUDE REGEX "${pattern}")
  built_with(${libraries})
endfunction()

# What the compiler itself uses: its driver and compiler proper, its linker and binutils, and the
# C and C++ libraries and start files that it links, for every kind but the web page's
# (Emscripten's are its own package's).
function(built_with_the_compiler)
  set(files ${CMAKE_CXX_COMPILER} ${CMAKE_LINKER} ${CMAKE_STRIP} ${CMAKE_OBJCOPY})
  foreach(program cc1plus collect2)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-prog-name=${program} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND files ${path})
  endforeach()
  foreach(library IN LISTS ARGN)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${library} OUTPUT_VARIABLE path
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    if(NOT IS_ABSOLUTE "${path}")
      message(FATAL_ERROR "${CMAKE_CXX_COMPILER} links no ${library}")
    endif()
    list(APPEND files ${path})
  endforeach()
  built_with(${files})
endfunction()

# The commit of the sources: in a source tarball made by git archive, the one that git wrote
# into packaging/source-commit; in a clone, its HEAD, said to have changes where the work tree
# differs from it.
function(source_commit out)
  file(STRINGS ${PROJECT_SOURCE_DIR}/packaging/source-commit commit LIMIT_COUNT 1)
  if(commit MATCHES "^[0-9a-f]+$")
    set(${out} ${commit} PARENT_SCOPE)
    return()
  endif()
  find_program(AIRE_RECTANGLE_GIT git)
  if(AIRE_RECTANGLE_GIT)
    execute_process(COMMAND ${AIRE_RECTANGLE_GIT} -C ${PROJECT_SOURCE_DIR} rev-parse HEAD OUTPUT_VARIABLE commit
                    RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0)
      execute_process(COMMAND ${AIRE_RECTANGLE_GIT} -C ${PROJECT_SOURCE_DIR} status --porcelain --untracked-files=no
                      OUTPUT_VARIABLE changes OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
      if(NOT changes STREQUAL "")
        string(APPEND commit " (with changes not committed)")
      endif()
      set(${out} ${commit} PARENT_SCOPE)
      return()
    endif()
  endif()
  set(${out} "unknown (neither a clone nor a source tarball made by git archive)" PARENT_SCOPE)
endfunction()

# A field of /etc/os-release, unquoted.
function(os_release field out)
  file(STRINGS /etc/os-release line REGEX "^${field}=")
  string(REGEX REPLACE "^${field}=\"?([^\"]*)\"?$" "\\1" value "${line}")
  set(${out} "${value}" PARENT_SCOPE)
endfunction()

# Writes FILE.buildinfo beside the download. NPM_MODULES: the npm packages inlined in it, read
# from the lock file given after LOCK_FILE.
function(write_build_information)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "LOCK_FILE" "NPM_MODULES")
  get_property(packages GLOBAL PROPERTY AIRE_RECTANGLE_BUILT_WITH)
  list(REMOVE_DUPLICATES packages)
  list(SORT packages)
  set(depends "")
  foreach(package IN LISTS packages)
    execute_process(COMMAND dpkg-query -W [[-f=${Version}]] ${package} OUTPUT_VARIABLE version
                    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
    list(APPEND depends " ${package} (= ${version})")
  endforeach()
  list(JOIN depends ",\n" depends)

  file(READ ${AIRE_RECTANGLE_CHANGELOG} entry)
  string(REGEX REPLACE "[;\n].*" "" entry "${entry}")
  source_commit(commit)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  os_release(PRETTY_NAME system)
  file(STRINGS /etc/debian_version point_release LIMIT_COUNT 1)
  set(text "Format: 1.0
Source: ${PROJECT_NAME}
Version: ${PROJECT_VERSION}
Changelog-Entry: ${entry}
File: ${AIRE_RECTANGLE_PACKAGE_FILE}
Release-Target: ${AIRE_RECTANGLE_RELEASE_TARGET}
Source-Commit: ${commit}
Source-Date-Epoch: ${AIRE_RECTANGLE_RELEASE_EPOCH}
Build-Architecture: ${architecture}
Build-Origin: ${system}, point release ${point_release}
Installed-Build-Depends:
${depends}
")
  if(arg_NPM_MODULES)
    file(READ ${arg_LOCK_FILE} lock)
    set(modules "")
    foreach(module IN LISTS arg_NPM_MODULES)
      string(JSON version GET "${lock}" packages node_modules/${module} version)
      string(JSON integrity GET "${lock}" packages node_modules/${module} integrity)
      list(APPEND modules " ${module} (= ${version}) ${integrity}")
    endforeach()
    list(JOIN modules ",\n" modules)
    string(APPEND text "Npm-Packages:\n${modules}\n")
  endif()
  file(WRITE ${PROJECT_BINARY_DIR}/${AIRE_RECTANGLE_PACKAGE_FILE}.buildinfo "${text}")
endfunction()
