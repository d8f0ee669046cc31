# Run by cpack once the Debian package is written, before its checksum is taken. Three things
# that CPack writes there depend on the machine that builds: the ar members' modes follow the
# umask, the control member's order and owners follow the filesystem and the builder, and
# Installed-Size adds up the folders' sizes as the filesystem reports them (4 KiB each on ext4,
# less on a tmpfs). This writes the package again with its members' headers as dpkg-deb writes
# them (mode 100644, owner 0, the release's time), its control member sorted and owned by root,
# and an Installed-Size counted as dpkg counts it: each file's size in KiB, rounded up, and 1 KiB
# for each folder.
include(${CMAKE_CURRENT_LIST_DIR}/normalized_tar_gz.cmake)
set(release_time $ENV{SOURCE_DATE_EPOCH})

# The text, blank-padded to the width.
function(padded text width out)
  string(LENGTH "${text}" length)
  math(EXPR blanks "${width} - ${length}")
  string(REPEAT " " ${blanks} padding)
  set(${out} "${text}${padding}" PARENT_SCOPE)
endfunction()

# Writes a member's ar header: name 16 bytes, time 12, owner 6, group 6, mode 8, size 10, "`\n".
function(write_ar_header name member header)
  file(SIZE ${member} size)
  padded("${name}" 16 name_field)
  padded("${release_time}" 12 time_field)
  padded("${size}" 10 size_field)
  file(WRITE ${header} "${name_field}${time_field}0     0     100644  ${size_field}`\n")
endfunction()

function(installed_size_kib tree out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${tree}/*")
  set(kib 0)
  foreach(entry IN LISTS entries)
    if(IS_DIRECTORY "${entry}")
      math(EXPR kib "${kib} + 1")
    else()
      file(SIZE "${entry}" size)
      math(EXPR kib "${kib} + (${size} + 1023) / 1024")
    endif()
  endforeach()
  set(${out} ${kib} PARENT_SCOPE)
endfunction()

foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(work ${CPACK_TOPLEVEL_DIRECTORY}/normalize-deb)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work}/members ${work}/control ${work}/data)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${package} WORKING_DIRECTORY ${work}/members
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${work}/members/data.tar.gz
                  WORKING_DIRECTORY ${work}/data COMMAND_ERROR_IS_FATAL ANY)
  installed_size_kib(${work}/data kib)

  # The control member again, its files in their order, owned by root, at the release's time.
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar tf ${work}/members/control.tar.gz
                  OUTPUT_VARIABLE control_files OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" control_files "${control_files}")
  execute_process(COMMAND ${CMAKE_COMMAND} -E tar xf ${work}/members/control.tar.gz
                  WORKING_DIRECTORY ${work}/control COMMAND_ERROR_IS_FATAL ANY)
  file(READ ${work}/control/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
  file(WRITE ${work}/control/control "${control}")
  file(REMOVE ${work}/members/control.tar.gz)
  write_normalized_tar_gz(${work}/control ${work}/members/control.tar.gz 0644 ${control_files})

  # The archive again: its magic, then each member after its header, on an even offset.
  file(WRITE ${work}/magic "!<arch>\n")
  file(WRITE ${work}/pad "\n")
  set(parts ${work}/magic)
  foreach(member debian-binary control.tar.gz data.tar.gz)
    write_ar_header(${member} ${work}/members/${member} ${work}/${member}.header)
    list(APPEND parts ${work}/${member}.header ${work}/members/${member})
    file(SIZE ${work}/members/${member} size)
    math(EXPR odd "${size} % 2")
    if(odd)
      list(APPEND parts ${work}/pad)
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E cat ${parts} OUTPUT_FILE ${package} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${work})
  message(STATUS "${package}: Installed-Size ${kib}, members as dpkg-deb writes them")
endforeach()
