# The tests of the Windows installer package where its program runs, sourced by packaging/release,
# in a Wine prefix of their own, as a school's IT would push it: installed silently, the program
# in its folder, on the PATH and in the Start menu, its entry in the Apps list with its folder and
# icon, the outside tests against it, then removed, leaving nothing behind and the PATH as it was; then the package of the version before (made by
# packaging/msi/build.cmake from the same build, numbered as the changelog's entry before this
# one) installed, this one installed over it, which must replace it, and removed again.
test_package() {
  local scratch before older folder path_key shortcut unix_folder version path_before
  scratch=$(mktemp -d)
  export WINEPREFIX=$scratch/prefix WINEDEBUG=-all
  tests/under-wine "$WINEPREFIX"
  version=$(sed -n 's/^ *VERSION \([0-9.]*\)$/\1/p' CMakeLists.txt)
  before=$(sed -n 's/^aire-rectangle (\([^)]*\)).*/\1/p' packaging/changelog | sed -n 2p)
  older=$scratch/${name/$version/$before}
  cmake -DSETTINGS="build/$preset/packaging/msi/settings.cmake" -DAS_VERSION="$before" -DOUTPUT="$older" \
    -P packaging/msi/build.cmake
  case $system in
    win64) folder='C:\Program Files\aire-rectangle' ;;
    win32) folder='C:\Program Files (x86)\aire-rectangle' ;;
  esac
  path_key='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
  # The versions installed, as the Apps list shows them: from the registry's 64-bit and 32-bit
  # views alike, as Debian's wine runs its 32-bit reg where Wine's 32-bit side is installed, and
  # that sees only the 32-bit view unless told.
  installed_versions() {
    local view
    for view in 64 32; do
      wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s "/reg:$view" 2> /dev/null
    done | tr -d '\r' | sed -n 's/^ *DisplayVersion *REG_SZ *//p' | LC_ALL=C sort | tr '\n' ' '
  }
  system_path() {
    wine reg query "$path_key" /v PATH 2> /dev/null | tr -d '\r' | sed -n 's/^ *PATH *REG_[A-Z_]* *//p'
  }
  # The Apps list's entry of a version: the value given of its key under Uninstall.
  entry_value() {
    local view
    for view in 64 32; do
      wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s "/reg:$view" 2> /dev/null
    done | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p" | head -n 1
  }
  unix_folder=$(winepath -u "$folder" 2> /dev/null)
  # The system's PATH before any install, which every removal must give back as it was.
  path_before=$(system_path)
  # This version alone installed, its four files in its folder, which stands first on the PATH,
  # before all that was there; its entry in the Apps list naming its folder, with its icon.
  installed_alone() {
    [ "$(installed_versions)" = "$version " ] || fail "$1, the installed versions are $(installed_versions)"
    [ "$(ls "$unix_folder" | tr '\n' ' ')" = 'LICENSE.txt LISEZMOI.txt THIRD-PARTY.txt aire-rectangle.exe ' ] ||
      fail "$1, $folder holds $(ls "$unix_folder" | tr '\n' ' ')"
    [ "$(system_path)" = "$folder\\;$path_before" ] ||
      fail "$1, the system's PATH is not $folder before what it was: $(system_path)"
    [ "$(entry_value InstallLocation)" = "$folder\\" ] ||
      fail "$1, its entry in the Apps list names the install location \"$(entry_value InstallLocation)\""
    local icon
    icon=$(find "$WINEPREFIX/drive_c/windows/Installer" -name aire_rectangle.ico)
    [ -n "$icon" ] && cmp -s "$icon" packaging/msi/aire-rectangle.ico ||
      fail "$1, Windows Installer keeps no icon for its entry in the Apps list"
  }
  # Removed silently, as from the Apps list: no version, folder, shortcut or icon left, and the
  # PATH as it was before the install, to the byte.
  removed_without_a_trace() {
    wine msiexec /x "$(winepath -w "$package")" /qn || fail "$name was not removed"
    [ -z "$(installed_versions)" ] || fail "after the removal, the installed versions are $(installed_versions)"
    [ ! -e "$unix_folder" ] || fail "the removal left $folder behind"
    [ -z "$(find "$WINEPREFIX/drive_c" -name "Aire d'un rectangle.lnk")" ] || fail "the removal left the Start-menu shortcut behind"
    [ -z "$(find "$WINEPREFIX/drive_c/windows/Installer" -name aire_rectangle.ico)" ] || fail "the removal left the icon behind"
    [ "$(system_path)" = "$path_before" ] ||
      fail "the removal did not give the system's PATH back as it was: $(system_path), not $path_before"
  }

  # Installed silently on a machine that has none: in its folder, on the PATH, in the Start menu.
  wine msiexec /i "$(winepath -w "$package")" /qn || fail "$name did not install"
  installed_alone "after installing $name"
  # Windows Installer puts a shortcut for every user in the common Start menu; Wine, in the
  # user's own.
  shortcut=$(find "$WINEPREFIX/drive_c" -path '*Start Menu/Programs/*' -name "Aire d'un rectangle.lnk")
  [ -n "$shortcut" ] || fail "no Start-menu shortcut « Aire d'un rectangle »"
  # From any folder, by its name alone, as in cmd: the PATH finds it. Its environment is the one
  # that a new session of Wine reads from the registry.
  # That session's server is kept until the end, as the Windows tests keep one (tests/wine-server
  # says why), and ended if a check fails.
  tests/wine-server "$WINEPREFIX" start
  trap 'tests/wine-server "$WINEPREFIX" stop' EXIT
  wine cmd /c 'cd \ && aire-rectangle < nul' > "$scratch/path.txt" 2>&1 || true
  grep -q 'Entrez la base du rectangle' "$scratch/path.txt" ||
    fail "cmd does not find aire-rectangle on the PATH: $(tail -n 1 "$scratch/path.txt")"
  tests/run-against build/dev/tests --windows tests/under-wine "$WINEPREFIX" "$unix_folder/aire-rectangle.exe"
  removed_without_a_trace

  # Over the version before, which it replaces.
  wine msiexec /i "$(winepath -w "$older")" /qn || fail "the package of $before did not install"
  [ "$(installed_versions)" = "$before " ] || fail "after installing $before, the installed versions are $(installed_versions)"
  wine msiexec /i "$(winepath -w "$package")" /qn || fail "$name did not install over $before"
  installed_alone "after installing $name over $before"
  removed_without_a_trace
  # The Wine server gone before its prefix: one still ending could be writing there.
  tests/wine-server "$WINEPREFIX" stop
  rm -rf "$scratch"
}
