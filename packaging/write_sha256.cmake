# Writes FILE.sha256 beside FILE, in the form `sha256sum -c` checks, as CPack does for the
# packages it makes; for those that the build makes itself (the web page, the installer package).
file(SHA256 ${FILE} sum)
get_filename_component(name ${FILE} NAME)
file(WRITE ${FILE}.sha256 "${sum}  ${name}\n")
