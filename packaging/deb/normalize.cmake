# Run by cpack once the Debian package is written, before its checksum is taken. What CPack
# writes there depends on the machine that builds: the ar members' modes follow the umask, the
# members' order and owners follow the filesystem and the builder, and Installed-Size adds up the
# folders' sizes as the filesystem reports them (4 KiB each on ext4, less on a tmpfs). This takes
# the package apart and has dpkg-deb write it again, owned by root (--root-owner-group), every
# time the release's (SOURCE_DATE_EPOCH, set for cpack), with folders and programs 0755 and the
# rest 0644, and an Installed-Size counted as dpkg counts it: each file's size in KiB, rounded up,
# and 1 KiB for each folder.
find_program(DPKG_DEB dpkg-deb REQUIRED)
find_program(FIND_PROGRAM find REQUIRED)
find_program(TOUCH_PROGRAM touch REQUIRED)
find_program(CHMOD_PROGRAM chmod REQUIRED)

function(installed_size_kib tree out)
  file(GLOB_RECURSE entries LIST_DIRECTORIES true "${tree}/*")
  set(kib 0)
  foreach(entry IN LISTS entries)
    if(entry MATCHES "/DEBIAN(/|$)")
      continue()
    endif()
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
  set(tree ${CPACK_TOPLEVEL_DIRECTORY}/normalize-deb)
  file(REMOVE_RECURSE ${tree})
  execute_process(COMMAND ${DPKG_DEB} --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
  installed_size_kib(${tree} kib)
  file(READ ${tree}/DEBIAN/control control)
  string(REGEX REPLACE "\nInstalled-Size: [0-9]+\n" "\nInstalled-Size: ${kib}\n" control "${control}")
  file(WRITE ${tree}/DEBIAN/control "${control}")
  execute_process(COMMAND ${CHMOD_PROGRAM} -R u+rw,go-w,a+rX ${tree} COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${FIND_PROGRAM} ${tree} -exec ${TOUCH_PROGRAM} --no-dereference
                          --date=@$ENV{SOURCE_DATE_EPOCH} {} +
                  COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${DPKG_DEB} --root-owner-group --build ${tree} ${package}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${tree})
  message(STATUS "${package}: written again by dpkg-deb, Installed-Size ${kib}")
endforeach()
