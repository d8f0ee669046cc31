# Checks that a released version names one tree: once the top entry of packaging/changelog is
# released (its distribution is no longer UNRELEASED), nothing that goes into a download may
# differ from what it was at the release's commit, the one that released that entry. A change to
# what ships then needs a new version, with its own entry at the top, UNRELEASED until its
# release's commit. Where the sources have no git history (the release's source tarball, made by
# git archive), there is nothing to compare, and the test says "skipped:", which CTest counts as
# a skip.
#   cmake -DSOURCE=TOP_OF_THE_SOURCES -P tests/release_is_one_tree.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT SOURCE)
  message(FATAL_ERROR "usage: cmake -DSOURCE=TOP_OF_THE_SOURCES -P release_is_one_tree.cmake")
endif()

# What goes into no download: the tests, the benchmarks, CI, the documents for developers, and
# the scripts that check, test, spoil or release a download that is already made. Everything else
# builds a download (the sources, the build's files and presets, the changelog, the read-mes, the
# manual page, the release table and the lock file), and so ships.
set(not_shipped
    tests/ bench/ .ci/ HACKING.md README.md .clang-format .clang-tidy .gitignore
    cmake/lint.cmake docs/lint-manual-page packaging/check packaging/release
    packaging/release-targets.bash packaging/*/check.bash packaging/*/test.bash packaging/*/spoil.bash)

find_program(GIT git)
if(NOT GIT)
  message("skipped: git is not installed: the release's commit cannot be looked for")
  return()
endif()
execute_process(COMMAND ${GIT} -C ${SOURCE} rev-parse --show-toplevel --is-shallow-repository
                OUTPUT_VARIABLE repository RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message("skipped: ${SOURCE} has no git history (a source tarball): there is no release's commit to compare with")
  return()
endif()
string(REPLACE "\n" ";" repository "${repository}")
list(GET repository 0 top)
list(GET repository 1 shallow)
file(REAL_PATH ${SOURCE} source)
if(NOT top STREQUAL source)
  message("skipped: ${SOURCE} is not the top of its own git repository: there is no release's commit to compare with")
  return()
endif()

# Each entry's first line up to its ";": "aire-rectangle (VERSION) DISTRIBUTION".
file(READ ${SOURCE}/packaging/changelog text)
string(REGEX MATCHALL "(^|\n)aire-rectangle \\([^)\n]+\\) [^;\n]+;" headings "${text}")
list(TRANSFORM headings STRIP)
list(TRANSFORM headings REPLACE ";$" "")
list(POP_FRONT headings released)
if(NOT released MATCHES "^aire-rectangle \\(([^)]+)\\) ([^ ]+)$")
  message(FATAL_ERROR "packaging/changelog: its top entry does not begin \"aire-rectangle (VERSION) DISTRIBUTION;\"")
endif()
set(version ${CMAKE_MATCH_1})
set(distribution ${CMAKE_MATCH_2})
foreach(line IN LISTS headings)
  if(line MATCHES " UNRELEASED$")
    message(FATAL_ERROR "packaging/changelog: only the top entry may be UNRELEASED, not: ${line}")
  endif()
endforeach()
if(distribution STREQUAL "UNRELEASED")
  message("${version} is not released yet (its entry is UNRELEASED): what ships may still change")
  return()
endif()

# The commits that changed how often the entry's first line, released, appears in the
# changelog, newest first: the one that wrote it is the release's commit. Any before it released
# the same version once already, or took its release back: either way two trees may bear the
# version, and whoever took the first would not have the second.
execute_process(COMMAND ${GIT} -C ${SOURCE} log --format=%H -S "${released};" -- packaging/changelog
                OUTPUT_VARIABLE commits RESULT_VARIABLE status OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0 OR commits STREQUAL "")
  if(shallow STREQUAL "true")
    message("skipped: a shallow clone: the commit that released ${version} is not in its history")
    return()
  endif()
  message(FATAL_ERROR "no commit wrote \"${released}\" into packaging/changelog")
endif()
string(REPLACE "\n" ";" commits "${commits}")
list(GET commits 0 commit)
list(LENGTH commits changes)
if(changes GREATER 1)
  list(TRANSFORM commits REPLACE "^(............).*" "\\1")
  list(JOIN commits ", " commits)
  message(FATAL_ERROR "${version} was released more than once (its entry's first line came and went at ${commits}): "
                      "a version names one tree. Release the change as a new version: raise project(VERSION) and "
                      "put its entry, UNRELEASED, at the top of packaging/changelog")
endif()

set(pathspecs "")
foreach(path IN LISTS not_shipped)
  list(APPEND pathspecs ":(exclude,glob)${path}")
  if(path MATCHES "/$")
    list(APPEND pathspecs ":(exclude,glob)${path}**")
  endif()
endforeach()
# Against the work tree, so that a change not yet committed counts too.
execute_process(COMMAND ${GIT} -C ${SOURCE} diff --name-only ${commit} -- . ${pathspecs}
                OUTPUT_VARIABLE changed RESULT_VARIABLE status COMMAND_ERROR_IS_FATAL ANY
                OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT changed STREQUAL "")
  string(REPLACE "\n" " " changed "${changed}")
  string(SUBSTRING ${commit} 0 12 short)
  message(FATAL_ERROR "${version} was released at ${short}, but what ships has changed since: ${changed}. "
                      "A change to what ships is a new version: raise project(VERSION) and put its entry, "
                      "UNRELEASED, at the top of packaging/changelog")
endif()
message("${version} was released at ${commit}, and nothing that ships has changed since")
