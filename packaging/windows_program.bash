# The checks of the Windows program and the texts beside it, sourced by the check.bash of the
# kinds that hold it (the zip, the installer package): CR LF line ends, the others' code it names
# with their notices, the program's imports, version information and manifest, the README's
# example under Wine. The tools that read a Windows program are mingw-w64's for the row's system.
case $system in
  win64) mingw=x86_64-w64-mingw32 ;;
  win32) mingw=i686-w64-mingw32 ;;
  *) fail "a Windows program is for win64 or win32, not $system" ;;
esac

# The folder holding the program and its texts, and the version that the file's name gives.
check_windows_files() {
  local folder=$1 version=$2 exe imports resources field
  exe=$folder/aire-rectangle.exe
  # The texts end every line with CR LF, as Windows editors expect.
  if grep -v -q $'\r$' "$folder/LICENSE.txt" "$folder/LISEZMOI.txt" "$folder/THIRD-PARTY.txt"; then
    fail "a text has a line that does not end with CR LF"
  fi
  check_third_party "$folder/THIRD-PARTY.txt" 'mingw-w64' 'winpthreads' 'libstdc++'
  # mingw-w64's runtime under the ZPL, winpthreads under MIT and BSD-3-Clause, GCC's runtime.
  check_notices "$folder/THIRD-PARTY.txt" 'de mingw-w64' 'de GCC' -- \
    'Names of the copyright holders must not be used to endorse' 'Permission is hereby granted, free of charge' \
    'Neither the name of Lockless Inc.' 'GPL-3=Version 3, 29 June 2007' 'GCC RUNTIME LIBRARY EXCEPTION'
  # The program stands alone: it imports only DLLs that come with every Windows.
  imports=$("$mingw-objdump" -p "$exe" | sed -n 's/^\tDLL Name: //p' | LC_ALL=C sort | tr '\n' ' ')
  [ "$imports" = 'KERNEL32.dll msvcrt.dll ' ] || fail "its program imports $imports"
  # Its version information, as Explorer shows it, is the one in the file's name.
  resources=$("$mingw-windres" -i "$exe" -O rc)
  for field in FileVersion ProductVersion; do
    grep -q -F "VALUE \"$field\", \"$version\"" <<< "$resources" || fail "its program's $field is not $version"
  done
  grep -q -F 'requestedExecutionLevel level=""asInvoker""' <<< "$resources" || fail "its program has no manifest"
  # In a Wine prefix of the check's own, made here: one left in the home folder by another Wine,
  # or by another check running at the same time, could keep Wine from starting, and an account
  # may have no home folder to keep one in.
  export WINEPREFIX=$work/wine-prefix
  WINEDEBUG=-all wine cmd /c exit 0 > "$work/wine.txt" 2>&1 < /dev/null ||
    fail "Wine does not start here, so its program cannot be run: $(tail -n 1 "$work/wine.txt")"
  WINEDEBUG=-all check_example "$exe"
  # Its Wine server ended, and gone, before the check's folder is removed: one that lingers a
  # moment after its last program (longer on a busy machine) could still be writing its prefix
  # there, and the folder would not go.
  wineserver -k 2> /dev/null || true
  wineserver -w
}
