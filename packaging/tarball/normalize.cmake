# Run by cpack once the portable tarball is written, before its checksum is taken. CPack lists the
# members in the order the filesystem gives them and records the builder's user and group: the
# tarball is written again as normalized_tar_gz.cmake writes archives, folders and programs 0755
# and the rest 0644, so that it has the same bytes whatever the filesystem, the user or the umask
# of whoever builds.
include(${CMAKE_CURRENT_LIST_DIR}/normalized_tar_gz.cmake)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  set(work ${CPACK_TOPLEVEL_DIRECTORY}/normalize-tarball)
  file(REMOVE_RECURSE ${work})
  file(MAKE_DIRECTORY ${work})
  execute_process(COMMAND ${TAR_PROGRAM} --extract --same-permissions --gzip --file=${package}
                  WORKING_DIRECTORY ${work} COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB folder RELATIVE ${work} ${work}/*)
  write_normalized_tar_gz(${work} ${package} u+rw,go-w,a+rX ${folder})
  file(REMOVE_RECURSE ${work})
  message(STATUS "${package}: members sorted, owned by root, at the release's time")
endforeach()
