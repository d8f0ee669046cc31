# The release and its date, both read from the top entry of the Debian changelog, which is the
# release: its version must be project(VERSION), and its date is the one date that the build
# writes into what it makes (the manual page, the Windows copyright year and time stamp, the times
# of the files in both packages), so that every build of a release, from a clone or from a copy
# of the sources without git, gives the same bytes. A SOURCE_DATE_EPOCH set by whoever builds
# wins, as in every reproducible build.
# Sets AIRE_RECTANGLE_RELEASE_EPOCH (seconds since 1970, UTC), and SOURCE_DATE_EPOCH for the rest
# of the configuration, which string(TIMESTAMP) then reads.

set(AIRE_RECTANGLE_CHANGELOG ${PROJECT_SOURCE_DIR}/packaging/changelog)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${AIRE_RECTANGLE_CHANGELOG})

# Days from 1970-01-01 to the given date of the Gregorian calendar (H. Hinnant's days_from_civil).
function(days_from_civil year month day out)
  math(EXPR y "${year} - (14 - ${month}) / 12") # the year, counted from March
  math(EXPR era "${y} / 400")
  math(EXPR year_of_era "${y} - ${era} * 400")
  math(EXPR day_of_year "(153 * ((${month} + 9) % 12) + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  set(${out} ${days} PARENT_SCOPE)
endfunction()

# Checks the changelog against project(VERSION): its top entry must be this version, and no two
# entries may share one. Sets `out` to the seconds since 1970 of the top entry's date, written as
# Debian writes it: " -- Name <address>  Mon, 21 Dec 2026 12:00:00 +0000".
function(release_epoch changelog out)
  file(STRINGS ${changelog} headings REGEX "^${PROJECT_NAME} \\(")
  set(versions "")
  foreach(heading IN LISTS headings)
    string(REGEX REPLACE "^${PROJECT_NAME} \\(([^)]*)\\).*" "\\1" version "${heading}")
    if(version IN_LIST versions)
      message(FATAL_ERROR "${changelog}: two entries for version ${version}")
    endif()
    list(APPEND versions ${version})
  endforeach()
  list(GET versions 0 top_version)
  if(NOT top_version STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "${changelog}: the top entry is version ${top_version}, but project(VERSION) "
                        "is ${PROJECT_VERSION}; a release starts with its own entry at the top")
  endif()

  file(READ ${changelog} text)
  set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  if(NOT text MATCHES "\n -- [^\n]*>  [A-Z][a-z][a-z], ([0-9]+) ([A-Z][a-z][a-z]) ([0-9]+) ([0-9]+):([0-9]+):([0-9]+) ([-+])([0-9][0-9])([0-9][0-9])")
    message(FATAL_ERROR "${changelog}: no date in the form \"Mon, 21 Dec 2026 12:00:00 +0000\"")
  endif()
  set(day ${CMAKE_MATCH_1})
  list(FIND months ${CMAKE_MATCH_2} month)
  math(EXPR month "${month} + 1")
  days_from_civil(${CMAKE_MATCH_3} ${month} ${day} days)
  math(EXPR seconds "${days} * 86400 + ${CMAKE_MATCH_4} * 3600 + ${CMAKE_MATCH_5} * 60 + ${CMAKE_MATCH_6} - (${CMAKE_MATCH_7}1) * (${CMAKE_MATCH_8} * 3600 + ${CMAKE_MATCH_9} * 60)")
  set(${out} ${seconds} PARENT_SCOPE)
endfunction()

release_epoch(${AIRE_RECTANGLE_CHANGELOG} changelog_epoch)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(AIRE_RECTANGLE_RELEASE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  set(AIRE_RECTANGLE_RELEASE_EPOCH ${changelog_epoch})
  set(ENV{SOURCE_DATE_EPOCH} ${AIRE_RECTANGLE_RELEASE_EPOCH})
endif()
