# The release's date: the one date that the build writes into what it makes (the manual page, the
# times of the files in both packages), so that two builds of a release give the same bytes.
# It is the last commit's date in a git checkout, else the date of the Debian changelog's latest
# entry, which a copy of the sources without git still carries. A SOURCE_DATE_EPOCH set by whoever
# builds wins, as in every reproducible build.
# Sets AIRE_RECTANGLE_RELEASE_EPOCH (seconds since 1970, UTC), and SOURCE_DATE_EPOCH for the rest
# of the configuration, which string(TIMESTAMP) then reads.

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

# The seconds since 1970 of the first date of the changelog, written as Debian writes it:
# " -- Name <address>  Mon, 21 Dec 2026 12:00:00 +0000".
function(changelog_epoch changelog out)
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

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(AIRE_RECTANGLE_RELEASE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  find_package(Git QUIET)
  # Only this project's own history: sources copied into another repository have none.
  if(GIT_FOUND AND EXISTS ${PROJECT_SOURCE_DIR}/.git)
    execute_process(COMMAND ${GIT_EXECUTABLE} log -1 --format=%ct WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
                    OUTPUT_VARIABLE AIRE_RECTANGLE_RELEASE_EPOCH OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  endif()
  if(NOT AIRE_RECTANGLE_RELEASE_EPOCH MATCHES "^[0-9]+$")
    changelog_epoch(${PROJECT_SOURCE_DIR}/packaging/changelog.in AIRE_RECTANGLE_RELEASE_EPOCH)
  endif()
  set(ENV{SOURCE_DATE_EPOCH} ${AIRE_RECTANGLE_RELEASE_EPOCH})
endif()
