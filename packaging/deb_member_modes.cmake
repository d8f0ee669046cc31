# Run by cpack once the Debian package is written, before its checksum is taken. dpkg-deb gives
# every member of a .deb the mode 100644; CPack's ar writer takes the mode of each file it packs,
# which follows the umask of whoever builds. This writes dpkg-deb's mode into each member's header,
# in place, so that the package has the same bytes whatever the umask.
set(mode_field ${CPACK_TOPLEVEL_DIRECTORY}/deb-member-mode)
file(WRITE ${mode_field} "100644  ") # the 8 bytes of the field, blank-padded as ar pads it
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  file(SIZE ${package} size)
  set(header_at 8) # after the archive's "!<arch>\n"
  while(header_at LESS size)
    # A member's header: name 16 bytes, time 12, owner 6, group 6, mode 8, size 10, then "`\n".
    file(READ ${package} header OFFSET ${header_at} LIMIT 60)
    string(SUBSTRING "${header}" 48 10 member_size)
    string(STRIP "${member_size}" member_size)
    math(EXPR mode_at "${header_at} + 40")
    execute_process(COMMAND dd of=${package} bs=1 seek=${mode_at} conv=notrunc status=none
                    INPUT_FILE ${mode_field} COMMAND_ERROR_IS_FATAL ANY)
    # Members start on even offsets.
    math(EXPR header_at "${header_at} + 60 + ${member_size} + ${member_size} % 2")
  endwhile()
endforeach()
message(STATUS "member modes set to 100644 in ${CPACK_PACKAGE_FILES}")
