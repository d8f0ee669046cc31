# Compressing the files that are installed compressed (the manual page, the Debian changelog).

find_program(GZIP_PROGRAM gzip REQUIRED)

# Writes FILE.gz beside FILE as the project configures, with gzip -9n: the smallest file, and no
# name or time stamp in it, so that a rebuild gives the same bytes (as Debian asks of a package).
function(gzip_for_install file)
  execute_process(COMMAND ${GZIP_PROGRAM} -9n --keep --force ${file} COMMAND_ERROR_IS_FATAL ANY)
endfunction()
