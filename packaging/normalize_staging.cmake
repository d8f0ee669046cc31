# Run by cpack once it has installed the files to pack, before it packs them. CPack makes some of
# the folders itself, with the umask of whoever builds (0700 under umask 077): every folder is
# given the mode that every package has, so that neither the package nor what it installs
# depends on the umask. Files already have theirs, which install() sets outright.
file(GLOB_RECURSE entries LIST_DIRECTORIES true "${CPACK_TEMPORARY_DIRECTORY}/*")
foreach(entry IN LISTS entries)
  if(IS_DIRECTORY "${entry}" AND NOT IS_SYMLINK "${entry}")
    file(CHMOD "${entry}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                      WORLD_READ WORLD_EXECUTE)
  endif()
endforeach()
