# The others' code that a download holds, named in its THIRD-PARTY text: each component, its
# version and its license, and the Debian package it was taken from with that package's source
# package, where its source is. Included by the kinds whose program holds others' code: the
# portable tarball and the Windows zip link their C and C++ libraries statically, the web page
# inlines its terminal and Emscripten's runtime. The .deb's program links the system's own
# libraries, which Debian's copyright files cover.

# The Debian package that holds a file: its name and version, its source package's name and
# version, and the upstream version (before the Debian revision), in out_package, out_version,
# out_source, out_source_version and out_upstream.
function(debian_origin file)
  file(REAL_PATH ${file} path)
  execute_process(COMMAND dpkg-query -S ${path} OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "[:,].*" "" name "${owner}")
  execute_process(COMMAND dpkg-query -W [[-f=${Version} ${source:Package} ${source:Version}]] ${name}
                  OUTPUT_VARIABLE fields OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE " " ";" fields "${fields}")
  list(GET fields 0 version)
  list(GET fields 1 source)
  list(GET fields 2 source_version)
  string(REGEX REPLACE "^([0-9][0-9.]*[0-9]).*" "\\1" upstream "${version}")
  set(out_package ${name} PARENT_SCOPE)
  set(out_version ${version} PARENT_SCOPE)
  set(out_source ${source} PARENT_SCOPE)
  set(out_source_version ${source_version} PARENT_SCOPE)
  set(out_upstream ${upstream} PARENT_SCOPE)
endfunction()

# The library the compiler links for a name (libc.a, say), as a path.
function(linked_library name out)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${name} OUTPUT_VARIABLE path
                  OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  if(NOT IS_ABSOLUTE "${path}")
    message(FATAL_ERROR "${CMAKE_CXX_COMPILER} links no ${name}")
  endif()
  set(${out} ${path} PARENT_SCOPE)
endfunction()

# One component of the text, taken from the Debian package that holds the file given: named by
# the title (@UPSTREAM@ standing for its version), with its license, that package and its
# source package. A Debian cross package (VERSIONcrossN) is made from the source of another
# source package at VERSION: SOURCE_OF names it, where it is not the cross source package's name
# less -cross or -cross-ports.
function(third_party_from_debian text_variable title license file)
  cmake_parse_arguments(PARSE_ARGV 4 arg "" "SOURCE_OF" "")
  debian_origin(${file})
  string(REPLACE "@UPSTREAM@" "${out_upstream}" title "${title}")
  set(entry "
- ${title}
  Licence : ${license}.
  Paquet Debian : ${out_package} ${out_version}
  Paquet source Debian : ${out_source} ${out_source_version}
      (apt-get source ${out_source}=${out_source_version})
")
  if(NOT arg_SOURCE_OF)
    string(REGEX REPLACE "-cross(-ports)?$" "" arg_SOURCE_OF ${out_source})
  endif()
  if(out_version MATCHES "^(.*)cross[0-9]+$")
    string(APPEND entry "  Son source : le paquet source Debian ${arg_SOURCE_OF} ${CMAKE_MATCH_1}
")
  endif()
  set(${text_variable} "${${text_variable}}${entry}" PARENT_SCOPE)
endfunction()

# The same for a library that the compiler links (libc.a, say).
function(third_party_library text_variable title license library)
  linked_library(${library} path)
  set(component "")
  third_party_from_debian(component "${title}" "${license}" ${path} ${ARGN})
  set(${text_variable} "${${text_variable}}${component}" PARENT_SCOPE)
endfunction()

# The text's head: what it is about, and what holds the components (the program, the page).
function(third_party_head text_variable holding)
  set(${text_variable} "Le code d'autres projets dans aire-rectangle ${PROJECT_VERSION}
(${AIRE_RECTANGLE_PACKAGE_FILE})

${holding}
" PARENT_SCOPE)
endfunction()

# The notices that the components' licenses ask for, after the list: for each component, its
# copyright notice as the Debian package that built it has it (its /usr/share/doc/PACKAGE/
# copyright file, or the part of it that covers the component, in a file made from it), then,
# once each, the text of every license that those notices leave to
# /usr/share/common-licenses. Each part under a line of its own that begins with "==== ".

# One component's notice, from the file given; ORIGIN: the copyright file it was taken from,
# where it is not that file itself.
function(third_party_notice text_variable title notice_file)
  cmake_parse_arguments(PARSE_ARGV 3 arg "" "ORIGIN" "")
  if(NOT arg_ORIGIN)
    set(arg_ORIGIN ${notice_file})
  endif()
  # The text so far is read before any name of this function's own is set, as the caller's
  # variable may bear one of them.
  set(text_so_far "${${text_variable}}")
  debian_origin(${arg_ORIGIN})
  file(READ ${notice_file} notice_text)
  string(REGEX MATCHALL "/usr/share/common-licenses/[A-Za-z0-9.+-]*[A-Za-z0-9]" references "${notice_text}")
  set_property(GLOBAL APPEND PROPERTY AIRE_RECTANGLE_LICENSE_TEXTS ${references})
  string(STRIP "${notice_text}" notice_text)
  set(${text_variable} "${text_so_far}
==== La notice ${title}, telle que le paquet Debian ${out_package} ${out_version} la donne (${arg_ORIGIN})

${notice_text}
" PARENT_SCOPE)
endfunction()

# The notice of the Debian package that holds a library that the compiler links: its copyright
# file whole.
function(third_party_library_notice text_variable title library)
  set(text_so_far "${${text_variable}}")
  linked_library(${library} path)
  debian_origin(${path})
  third_party_notice(text_so_far "${title}" /usr/share/doc/${out_package}/copyright)
  set(${text_variable} "${text_so_far}" PARENT_SCOPE)
endfunction()

# The text of each license that the notices so far refer to, once each, named by its file (GPL
# and GPL-3 are one file, GPL-3), after them.
function(third_party_license_texts text_variable)
  get_property(references GLOBAL PROPERTY AIRE_RECTANGLE_LICENSE_TEXTS)
  list(REMOVE_DUPLICATES references)
  list(SORT references)
  set(written "")
  set(text "${${text_variable}}")
  foreach(reference IN LISTS references)
    if(NOT EXISTS ${reference})
      message(FATAL_ERROR "a notice refers to ${reference}, which this system does not have")
    endif()
    file(REAL_PATH ${reference} path)
    if(path IN_LIST written)
      continue()
    endif()
    list(APPEND written ${path})
    # Named without the version of base-files, which changes with each point release of Debian
    # while the texts stay the same; the build information gives it.
    debian_origin(${path})
    built_with(${path})
    file(READ ${path} license)
    string(STRIP "${license}" license)
    string(APPEND text "
==== Le texte de la licence ${path}, du paquet Debian ${out_package}

${license}
")
  endforeach()
  set(${text_variable} "${text}" PARENT_SCOPE)
endfunction()
