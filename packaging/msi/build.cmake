# Writes the Windows installer package, run by the build once the program is built:
#   cmake -DSETTINGS=BUILD/packaging/msi/settings.cmake [-DAS_VERSION=X.Y.Z -DOUTPUT=FILE] -P build.cmake
# The settings, written by packaging/msi/package.cmake, name the build, the template, the package
# and the release. The build's install, stripped (strip writes the release's time into the
# program's header), goes into a folder of its own, its files at the release's time; wixl writes
# the package from it; msibuild adds what wixl cannot write (the program on the PATH, its file
# version, the install location's place in the sequence) and sets
# the summary information: the title, the author, the architecture and language, and a package
# code that follows from the version instead of a random one. wixl and msibuild write the time
# they run into the package and its cabinet: both run on a clock stopped at the release's time,
# in UTC. AS_VERSION makes the same package as another version, into OUTPUT: the tests' older
# version, which this one must replace.
if(NOT SETTINGS)
  message(FATAL_ERROR "usage: cmake -DSETTINGS=settings.cmake [-DAS_VERSION=X.Y.Z -DOUTPUT=FILE] -P build.cmake")
endif()
set(output ${OUTPUT})
include(${SETTINGS})
if(AS_VERSION)
  set(VERSION ${AS_VERSION})
  set(OUTPUT ${output})
endif()
string(UUID product_code NAMESPACE ${UPGRADE_CODE} NAME "product ${VERSION} ${SYSTEM}" TYPE SHA1 UPPER)
string(UUID package_code NAMESPACE ${UPGRADE_CODE} NAME "package ${VERSION} ${SYSTEM}" TYPE SHA1 UPPER)
foreach(program wixl msibuild faketime touch)
  find_program(${program}_program ${program} REQUIRED)
endforeach()

file(REMOVE_RECURSE ${STAGE})
execute_process(COMMAND ${CMAKE_COMMAND} -E env SOURCE_DATE_EPOCH=${EPOCH}
                        ${CMAKE_COMMAND} --install ${BUILD} --prefix ${STAGE} --strip
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
# The Apps list's icon beside them, where wixl looks for the files it reads.
file(COPY ${ICON} DESTINATION ${STAGE})
file(GLOB staged ${STAGE}/*)
execute_process(COMMAND ${touch_program} --date=@${EPOCH} ${staged} COMMAND_ERROR_IS_FATAL ANY)

set(stopped_clock ${CMAKE_COMMAND} -E env TZ=UTC ${faketime_program} -f "@${WHEN}")
file(REMOVE ${OUTPUT})
file(READ ${WXS} wxs)
string(REPLACE "PRODUCT_CODE" "${product_code}" wxs "${wxs}")
string(REPLACE "VERSION" "${VERSION}" wxs "${wxs}")
file(WRITE ${STAGE}.wxs "${wxs}")
execute_process(COMMAND ${stopped_clock} ${wixl_program} --arch ${ARCHITECTURE} -o ${OUTPUT} ${STAGE}.wxs
                WORKING_DIRECTORY ${STAGE} COMMAND_ERROR_IS_FATAL ANY)
# What wixl cannot write, with msibuild:
# - The program's folder put on the system's PATH on install ("=" sets it, "*" for the whole
#   machine) and taken out of it on removal ("-"), and the two actions that write and remove it,
#   where Windows Installer's standard sequence has them. It goes first ("[~]" after it): Windows
#   takes out on removal just the part it added, wherever it stands, but Wine takes out an entry
#   with the separator after it, and would leave an empty entry behind a folder put last. The
#   folder holds no command but aire-rectangle and no library, so it stands before no other.
# - The program's file version (the one its version information gives), by which Windows
#   Installer compares it with an installed copy on a repair; a versioned file has no hash.
# - The Apps list's install location, set as soon as the folder is known (wixl puts a custom
#   action at the sequence's end, after the product is registered).
execute_process(
  COMMAND ${stopped_clock} ${msibuild_program} ${OUTPUT}
          -q "CREATE TABLE `Environment` (`Environment` CHAR(72) NOT NULL, `Name` CHAR(255) NOT NULL LOCALIZABLE, `Value` CHAR(255) LOCALIZABLE, `Component_` CHAR(72) NOT NULL PRIMARY KEY `Environment`)"
          -q "INSERT INTO `Environment` (`Environment`, `Name`, `Value`, `Component_`) VALUES ('Path', '=-*PATH', '[INSTALLDIR];[~]', 'Program')"
          -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('RemoveEnvironmentStrings', 3300)"
          -q "INSERT INTO `InstallExecuteSequence` (`Action`, `Sequence`) VALUES ('WriteEnvironmentStrings', 5200)"
          -q "UPDATE `File` SET `Version` = '${VERSION}.0', `Language` = '1036' WHERE `File` = 'Program'"
          -q "DELETE FROM `MsiFileHash` WHERE `File_` = 'Program'"
          -q "UPDATE `InstallExecuteSequence` SET `Sequence` = 1001 WHERE `Action` = 'SetInstallLocation'"
          -s "aire-rectangle ${VERSION}" ${AUTHOR} "${ARCHITECTURE};1036" {${package_code}}
  COMMAND_ERROR_IS_FATAL ANY)
set(FILE ${OUTPUT})
include(${CMAKE_CURRENT_LIST_DIR}/../write_sha256.cmake)
