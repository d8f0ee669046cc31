# Run by cpack once the zip is written, before its checksum is taken. CPack lists the zip's
# members in the order the filesystem gives them, and records the builder's user and group in
# each: Debian's strip-nondeterminism sorts the members by name, sets owner and group to 0, the
# modes to 0644 or 0755 and every time to the release's, so that the zip has the same bytes
# whatever the filesystem, the user or the umask of whoever builds.
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND ${AIRE_RECTANGLE_STRIP_NONDETERMINISM} --type zip
                          --timestamp $ENV{SOURCE_DATE_EPOCH} ${package}
                  COMMAND_ERROR_IS_FATAL ANY)
  message(STATUS "${package}: members sorted, owned by 0, at the release's time")
endforeach()
