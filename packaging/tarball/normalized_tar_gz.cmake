# What the portable tarball is written with: GNU tar, its members in order of name, owned by
# root, at the release's time, with the given mode, and gzip without a name or a time, so that
# the archive does not depend on who wrote it where.
find_program(TAR_PROGRAM tar REQUIRED)
find_program(GZIP_PROGRAM gzip REQUIRED)

# Writes the members (paths relative to `folder`, folders with all they hold) to `output`.
function(write_normalized_tar_gz folder output mode)
  execute_process(COMMAND ${TAR_PROGRAM} --create --format=gnu --sort=name --owner=root:0
                          --group=root:0 --mode=${mode} --mtime=@$ENV{SOURCE_DATE_EPOCH}
                          --file=- ${ARGN}
                  COMMAND ${GZIP_PROGRAM} -9n
                  WORKING_DIRECTORY ${folder} OUTPUT_FILE ${output} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
