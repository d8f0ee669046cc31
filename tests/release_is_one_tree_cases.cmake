# Runs tests/release_is_one_tree.cmake on a small git repository made here, one case a state of
# it, and checks how it ends: passed, failed (naming what) or skipped.
#   cmake -DCHECK=tests/release_is_one_tree.cmake -DWORK=AN_EMPTY_FOLDER -P release_is_one_tree_cases.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT CHECK OR NOT WORK)
  message(FATAL_ERROR "usage: cmake -DCHECK=release_is_one_tree.cmake -DWORK=FOLDER -P release_is_one_tree_cases.cmake")
endif()
find_program(GIT git REQUIRED)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/calculation ${WORK}/packaging ${WORK}/tests ${WORK}/packaging/deb)
set(problems "")

function(git)
  execute_process(COMMAND ${GIT} -C ${WORK} -c user.name=test -c user.email=test@example.org ${ARGN}
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endfunction()
function(changelog distribution)
  file(WRITE ${WORK}/packaging/changelog "aire-rectangle (1.1.0) ${distribution}; urgency=medium

  * The second.

 -- a <a@example.org>  Tue, 22 Dec 2026 02:00:00 +0000

aire-rectangle (1.0.0) unstable; urgency=medium

  * The first.

 -- a <a@example.org>  Mon, 21 Dec 2026 02:00:00 +0000
")
endfunction()
# Runs the check; `outcome` is passed, failed or skipped, and `wanted_text`, if given, must stand
# in what it says.
function(expect case outcome)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${WORK} -P ${CHECK} RESULT_VARIABLE status
                  OUTPUT_VARIABLE said ERROR_VARIABLE said)
  string(REGEX REPLACE "[ \n]+" " " said "${said}")
  if(status EQUAL 0 AND said MATCHES "^skipped: ")
    set(got skipped)
  elseif(status EQUAL 0)
    set(got passed)
  else()
    set(got failed)
  endif()
  if(NOT got STREQUAL outcome)
    string(APPEND problems "\n  ${case}: ${got}, not ${outcome}: ${said}")
  elseif(ARGC GREATER 2 AND NOT said MATCHES "${ARGV2}")
    string(APPEND problems "\n  ${case}: it did not say \"${ARGV2}\": ${said}")
  endif()
  set(problems "${problems}" PARENT_SCOPE)
endfunction()

expect("sources without git" skipped)

git(init -q)
file(WRITE ${WORK}/calculation/main.cpp "int main() {}\n")
file(WRITE ${WORK}/tests/a_test.cpp "// a test\n")
file(WRITE ${WORK}/packaging/deb/check.bash "# a check\n")
changelog(UNRELEASED)
git(add -A)
git(commit -q -m "1.1.0 begun")
expect("an unreleased entry" passed "not released yet")
file(APPEND ${WORK}/calculation/main.cpp "// changed\n")
git(commit -q -a -m "a change before the release")
expect("a change before the release" passed "not released yet")

changelog(unstable)
git(commit -q -a -m "Release 1.1.0")
expect("the release's commit" passed "nothing that ships has changed")
file(APPEND ${WORK}/tests/a_test.cpp "// another case\n")
file(APPEND ${WORK}/packaging/deb/check.bash "# another check\n")
git(commit -q -a -m "a test and a check after the release")
expect("tests and checks changed after the release" passed "nothing that ships has changed")

file(APPEND ${WORK}/calculation/main.cpp "// changed again\n")
expect("a source changed in the work tree" failed "what ships has changed since: calculation/main.cpp")
git(commit -q -a -m "a source changed after the release")
expect("a source committed after the release" failed "what ships has changed since: calculation/main.cpp")
git(reset -q --hard HEAD~1)

# An entry's text mended after its release changes what the .deb holds.
file(READ ${WORK}/packaging/changelog text)
string(REPLACE "The second." "The second, mended." text "${text}")
file(WRITE ${WORK}/packaging/changelog "${text}")
expect("the changelog mended after the release" failed "packaging/changelog")
git(checkout -q -- packaging/changelog)

file(READ ${WORK}/packaging/changelog text)
string(REPLACE "(1.0.0) unstable" "(1.0.0) UNRELEASED" text "${text}")
file(WRITE ${WORK}/packaging/changelog "${text}")
expect("an older entry UNRELEASED" failed "only the top entry may be UNRELEASED")
git(checkout -q -- packaging/changelog)
expect("back at the release" passed)

# A release taken back, a shipped file changed, and the same version released again: two trees
# would bear 1.1.0.
changelog(UNRELEASED)
file(APPEND ${WORK}/calculation/main.cpp "// changed between the two releases\n")
git(commit -q -a -m "1.1.0 open again")
expect("a release taken back" passed "not released yet")
changelog(unstable)
git(commit -q -a -m "Release 1.1.0 again")
expect("a version released twice" failed "1.1.0 was released more than once")
# The next version, begun on top of it, is a tree of its own again.
file(READ ${WORK}/packaging/changelog text)
file(WRITE ${WORK}/packaging/changelog "aire-rectangle (1.2.0) UNRELEASED; urgency=medium

  * The third.

 -- a <a@example.org>  Wed, 23 Dec 2026 02:00:00 +0000

${text}")
git(commit -q -a -m "1.2.0 begun")
expect("a new version after a release made twice" passed "not released yet")
file(READ ${WORK}/packaging/changelog text)
string(REPLACE "(1.2.0) UNRELEASED" "(1.2.0) unstable" text "${text}")
file(WRITE ${WORK}/packaging/changelog "${text}")
git(commit -q -a -m "Release 1.2.0")
expect("the next version released once" passed "1.2.0 was released at")

file(REMOVE_RECURSE ${WORK})
if(problems)
  message(FATAL_ERROR "release_is_one_tree.cmake did not end as it should:${problems}")
endif()
