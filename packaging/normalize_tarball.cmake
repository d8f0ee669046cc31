# Run by cpack once the portable tarball is written, before its checksum is taken. CPack lists the
# members in the order the filesystem gives them and records the builder's user and group: the
# tarball is written again with GNU tar, its members sorted by name, owned by root, at the
# release's time, folders and programs 0755 and the rest 0644, and gzip without a name or time, so
# that it has the same bytes whatever the filesystem, the user or the umask of whoever builds.
find_program(TAR_PROGRAM tar REQUIRED)
find_program(GZIP_PROGRAM gzip REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(work ${CPACK_TOPLEVEL_DIRECTORY}/normalize-tarball)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND ${TAR_PROGRAM} --extract --same-permissions --gzip --file=${package}
                  WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB folder RELATIVE ${work} ${work}/*)
  execute_process(COMMAND ${TAR_PROGRAM} --create --format=gnu --sort=name --owner=root:0
                          --group=root:0 --mode=u+rw,go-w,a+rX --mtime=@$ENV{SOURCE_DATE_EPOCH}
                          --file=- ${folder}
                  COMMAND ${GZIP_PROGRAM} -9n
                  WORKING_DIRECTORY ${work} OUTPUT_FILE ${package} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${work})
  message(STATUS "${package}: members sorted, owned by root, at the release's time")
endforeach()
