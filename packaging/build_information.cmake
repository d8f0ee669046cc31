# The build information written beside each download, FILE.buildinfo, in the form of Debian's
# .buildinfo files: the release and its changelog entry, the commit of the sources, the system
# that built it, and the Debian packages, with their versions, of every program and library whose
# output is in the download (the compiler, the C and C++ libraries, the linker, the archivers and
# compressors, the tools that normalize the file), with the archive each came from as apt knows
# it (a Debian suite, the security archive's among them, or another's, or none), and, for the web
# page, the npm packages it inlines, as the lock file pins them. Whoever has the same sources and the same packages gets
# the same bytes; packaging/release's rebuild compares this file too. Nothing in it depends on
# where, when or by whom the build is made.
#
# A kind's package.cmake names what it builds with through built_with(); packaging.cmake calls
# write_build_information() once the kind has said it all.

# The files, programs or libraries, whose Debian packages made the download's bytes. A name
# that is no absolute path is looked for on PATH. Only their paths are kept here, the path as
# given (a development package's link to a library, say) and that of the file it leads to:
# write_build_information() asks dpkg for the packages of them all at once.
function(built_with)
  foreach(item IN LISTS ARGN)
    if(NOT IS_ABSOLUTE "${item}")
      find_program(built_with_program_${item} ${item} NO_CMAKE_FIND_ROOT_PATH REQUIRED)
      set(item ${built_with_program_${item}})
    endif()
    cmake_path(SET given NORMALIZE "${item}")
    file(REAL_PATH ${item} resolved)
    set_property(GLOBAL APPEND PROPERTY AIRE_RECTANGLE_BUILT_WITH "${given}|${resolved}")
  endforeach()
endfunction()

# The names dpkg may know a file by: on a system whose /bin and /lib are /usr's, dpkg may know a
# file of /usr/bin or /usr/lib by its /bin or /lib name.
function(dpkg_names_of path out)
  set(names ${path})
  if(path MATCHES "^/usr(/(s?bin|lib[^/]*)/.*)$")
    list(APPEND names ${CMAKE_MATCH_1})
  endif()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# The Debian packages (NAME or NAME:ARCH, as dpkg names them) of the files given to built_with(),
# sorted, in `out`: one dpkg-query for them all.
function(debian_packages_built_with out)
  get_property(records GLOBAL PROPERTY AIRE_RECTANGLE_BUILT_WITH)
  list(REMOVE_DUPLICATES records)
  set(queried "")
  foreach(record IN LISTS records)
    string(REPLACE "|" ";" paths "${record}")
    foreach(path IN LISTS paths)
      dpkg_names_of(${path} names)
      list(APPEND queried ${names})
    endforeach()
  endforeach()
  list(REMOVE_DUPLICATES queried)
  # Its status is 1 where some name is not dpkg's, which the /bin and /lib names often are not.
  execute_process(COMMAND dpkg-query -S ${queried} OUTPUT_VARIABLE lines ERROR_QUIET)
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(line IN LISTS lines)
    # "PACKAGE[, PACKAGE…]: PATH"; a diversion's lines say "diversion by".
    if(line MATCHES "^diversion ")
      continue()
    endif()
    if(line MATCHES "^([^ :,]+(:[a-z0-9]+)?)[^:]*: (/.*)$")
      set("owner_of_${CMAKE_MATCH_3}" ${CMAKE_MATCH_1})
    endif()
  endforeach()
  set(packages "")
  foreach(record IN LISTS records)
    string(REPLACE "|" ";" paths "${record}")
    set(found "")
    foreach(path IN LISTS paths)
      dpkg_names_of(${path} names)
      foreach(name IN LISTS names)
        if(DEFINED "owner_of_${name}")
          list(APPEND found ${owner_of_${name}})
          break()
        endif()
      endforeach()
    endforeach()
    if(NOT found)
      list(GET paths 0 file)
      message(FATAL_ERROR "${file} is in no Debian package: the build information cannot name what built the download")
    endif()
    list(APPEND packages ${found})
  endforeach()
  list(REMOVE_DUPLICATES packages)
  list(SORT packages)
  set(${out} ${packages} PARENT_SCOPE)
endfunction()

# Where each installed package given came from, as apt knows its archives here: a line a
# package, "ORIGIN SUITE" (Debian bookworm-security, say) for the first archive that serves its
# installed version, or "in no archive that apt knows here" for a package installed from
# elsewhere, in `out` (the packages' order).
function(origins_of packages out)
  # Read from apt's lists and dpkg's status alone, not from apt's binary cache, which an apt-get
  # running meanwhile (another build's package installed, say) may be writing anew; and from a
  # copy of dpkg's status, taken at once: dpkg replaces the file whole when a package comes or
  # goes, and apt, which reads it more than once, would find it out of sync.
  execute_process(COMMAND apt-config shell status Dir::State::status/f OUTPUT_VARIABLE line COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "^status='([^']*)'.*$" "\\1" dpkg_status "${line}")
  set(status_copy ${PROJECT_BINARY_DIR}/dpkg-status-for-apt)
  file(COPY_FILE ${dpkg_status} ${status_copy})
  set(apt_cache apt-cache -o Dir::Cache::pkgcache= -o Dir::Cache::srcpkgcache= -o Dir::State::status=${status_copy})
  execute_process(COMMAND ${apt_cache} policy OUTPUT_VARIABLE archives RESULT_VARIABLE archives_status
                  ERROR_VARIABLE archives_error)
  execute_process(COMMAND ${apt_cache} policy ${packages} OUTPUT_VARIABLE policies RESULT_VARIABLE status
                  ERROR_VARIABLE error)
  file(REMOVE ${status_copy})
  if(NOT archives_status EQUAL 0 OR NOT status EQUAL 0)
    message(FATAL_ERROR "apt-cache policy did not answer (${archives_error}${error}): the build information "
                        "cannot say where its packages came from")
  endif()
  # Each archive's line (" 500 URL SUITE/COMPONENT ARCH Packages") and its release line (its
  # origin, o=, and its codename, n=), in the list of package files.
  string(REPLACE "\n" ";" lines "${archives}")
  set(archive "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^ *-?[0-9]+ ([a-z]+:[^ ]+ [^ ]+ [^ ]+) Packages$")
      set(archive "${CMAKE_MATCH_1}")
    elseif(archive AND line MATCHES "^ +release (.*)$")
      set(fields ",${CMAKE_MATCH_1},")
      set(origin "")
      set(codename "")
      if(fields MATCHES ",o=([^,]+),")
        set(origin "${CMAKE_MATCH_1}")
      endif()
      if(fields MATCHES ",n=([^,]+),")
        set(codename "${CMAKE_MATCH_1}")
      endif()
      string(STRIP "${origin} ${codename}" "origin_of_${archive}")
      set(archive "")
    endif()
  endforeach()
  # Each package's block: "NAME:", then its version table, the installed version marked ***.
  string(REPLACE "\n" ";" lines "${policies}")
  set(package "")
  set(installed OFF)
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ].*):$")
      set(package "${CMAKE_MATCH_1}")
      set(installed OFF)
    elseif(line MATCHES "^ \\*\\*\\* ")
      set(installed ON)
    elseif(line MATCHES "^     [^ ]")
      set(installed OFF)
    elseif(installed AND NOT DEFINED "from_${package}" AND line MATCHES "^ +-?[0-9]+ ([a-z]+:[^ ]+ [^ ]+ [^ ]+) Packages$")
      if(DEFINED "origin_of_${CMAKE_MATCH_1}")
        set("from_${package}" "${origin_of_${CMAKE_MATCH_1}}")
      endif()
    endif()
  endforeach()
  # apt names a package of the build's own architecture without it.
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE native OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  set(origins "")
  foreach(package IN LISTS packages)
    string(REGEX REPLACE ":${native}$" "" name "${package}")
    if(DEFINED "from_${name}")
      list(APPEND origins "${from_${name}}")
    else()
      list(APPEND origins "in no archive that apt knows here")
    endif()
  endforeach()
  set(${out} "${origins}" PARENT_SCOPE)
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
  debian_packages_built_with(packages)
  # Their versions, from one dpkg-query.
  execute_process(COMMAND dpkg-query -W [[-f=${binary:Package} ${Version}\n]] ${packages} OUTPUT_VARIABLE lines
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ ]+) (.+)$")
      set("version_of_${CMAKE_MATCH_1}" "${CMAKE_MATCH_2}")
    endif()
  endforeach()
  # Where each came from, the packages of each origin together: a rebuilder needs the same
  # versions, and a security update or a package from outside Debian is where they may be found.
  origins_of("${packages}" origins)
  set(depends "")
  set(origin_names "")
  foreach(package origin IN ZIP_LISTS packages origins)
    if(NOT DEFINED "version_of_${package}")
      message(FATAL_ERROR "dpkg-query gave no version of ${package}")
    endif()
    list(APPEND depends " ${package} (= ${version_of_${package}})")
    string(MAKE_C_IDENTIFIER "${origin}" key)
    if(NOT origin IN_LIST origin_names)
      list(APPEND origin_names "${origin}")
      set(from_${key} "")
    endif()
    list(APPEND from_${key} ${package})
  endforeach()
  list(JOIN depends ",\n" depends)
  set(origin_lines "")
  list(SORT origin_names)
  foreach(origin IN LISTS origin_names)
    string(MAKE_C_IDENTIFIER "${origin}" key)
    list(JOIN from_${key} ", " names)
    string(APPEND origin_lines " ${origin}: ${names}\n")
  endforeach()

  file(READ ${AIRE_RECTANGLE_CHANGELOG} entry)
  string(REGEX REPLACE "[;\n].*" "" entry "${entry}")
  source_commit(commit)
  execute_process(COMMAND dpkg --print-architecture OUTPUT_VARIABLE architecture OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  os_release(PRETTY_NAME system)
  set(text "Format: 1.0
Source: ${PROJECT_NAME}
Version: ${PROJECT_VERSION}
Changelog-Entry: ${entry}
File: ${AIRE_RECTANGLE_PACKAGE_FILE}
Release-Target: ${AIRE_RECTANGLE_RELEASE_TARGET}
Source-Commit: ${commit}
Source-Date-Epoch: ${AIRE_RECTANGLE_RELEASE_EPOCH}
Build-Architecture: ${architecture}
Build-Origin: ${system}
Installed-Build-Depends:
${depends}
Installed-Build-Depends-Origins:
${origin_lines}")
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
