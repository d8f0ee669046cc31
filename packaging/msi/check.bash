# The checks of the Windows installer package, sourced by packaging/check, its tables read with
# msiinfo: its version, language and architecture, the files it installs and where, the
# Start-menu shortcut, the program on the PATH, the upgrade from any older version; then the
# program it holds and the texts beside it (packaging/windows_program.bash).
. "$here/windows_program.bash"
check_package() {
  local version=${name#aire-rectangle-} architecture program_files upgrade_code folder
  version=${version%-"$system".msi}
  case $system in
    win64) architecture=x64 program_files=ProgramFiles64Folder ;;
    win32) architecture=x86 program_files=ProgramFilesFolder ;;
    *) fail "an installer package is for win64 or win32, not $system" ;;
  esac
  # A table's rows, without the three lines of its heading; from the check's own folder, where
  # msiinfo puts the files of a table's binary column (the Icon table's).
  table() {
    (cd "$work" && msiinfo export "$file" "$1" 2> /dev/null) | tail -n +4 | tr -d '\r' | LC_ALL=C sort
  }
  msiinfo suminfo "$file" > "$work/suminfo.txt" 2>&1 || fail "msiinfo cannot read it: $(head -n 1 "$work/suminfo.txt")"
  grep -q -x "Template: $architecture;1036" "$work/suminfo.txt" ||
    fail "it is not for $architecture in French: $(grep Template "$work/suminfo.txt")"
  table Property > "$work/property.txt"
  grep -q -x "ProductVersion	$version" "$work/property.txt" || fail "its ProductVersion is not $version"
  grep -q -x "ProductLanguage	1036" "$work/property.txt" || fail "its language is not French (1036)"
  grep -q -x "ALLUSERS	1" "$work/property.txt" || fail "it does not install for every user of the machine"
  # The upgrade code never changes: the template's.
  upgrade_code=$(sed -n 's/.*UpgradeCode="\([0-9A-F-]*\)".*/\1/p' "$here/msi/aire-rectangle.wxs.in")
  grep -q -x "UpgradeCode	{$upgrade_code}" "$work/property.txt" || fail "its UpgradeCode is not {$upgrade_code}"
  # Every older version is found and removed (up to this one, this one not included), and none
  # newer is replaced by it.
  [ "$(table Upgrade)" = "$(printf '%s\n' "{$upgrade_code}		$version		1		WIX_UPGRADE_DETECTED" \
    "{$upgrade_code}	$version			2		WIX_DOWNGRADE_DETECTED" | LC_ALL=C sort)" ] ||
    fail "its Upgrade table does not replace every older version: $(table Upgrade | tr '\n\t' '| ')"
  table InstallExecuteSequence | grep -q '^RemoveExistingProducts	' || fail "it does not remove the older version"

  [ "$(table Directory | grep '^INSTALLDIR	')" = "INSTALLDIR	$program_files	aire-rectangle" ] ||
    fail "it does not install into the folder aire-rectangle of $program_files"
  [ "$(table File | cut -f 3 | LC_ALL=C sort | tr '\n' ' ')" = 'LICENSE.txt LISEZMOI.txt THIRD-PARTY.txt aire-rectangle.exe ' ] ||
    fail "it installs $(table File | cut -f 3 | tr '\n' ' '), not the program, its read-me, its license and THIRD-PARTY.txt"
  # The program's version, by which Windows Installer compares it with an installed copy; a
  # versioned file has no hash.
  [ "$(table File | awk -F '\t' '$1 == "Program" { print $5 "|" $6 }')" = "$version.0|1036" ] ||
    fail "its File table does not give the program its version $version.0 in French"
  ! table MsiFileHash | grep -q '^Program	' || fail "its File table gives the versioned program a hash"
  # The Apps list's entry: its icon, and the folder it names, set before the product is
  # registered.
  grep -q -x "ARPPRODUCTICON	aire_rectangle.ico" "$work/property.txt" || fail "its entry in the Apps list has no icon"
  [ "$(table Icon | cut -f 1)" = "aire_rectangle.ico" ] || fail "its Icon table does not hold the Apps list's icon"
  [ "$(table CustomAction | cut -f 1,3,4)" = "SetInstallLocation	ARPINSTALLLOCATION	[INSTALLDIR]" ] ||
    fail "its entry in the Apps list names no install location"
  table InstallExecuteSequence | awk -F '\t' '$1 == "SetInstallLocation" { set = $3 } $1 == "RegisterProduct" { registered = $3 }
    END { exit !(set > 0 && set < registered) }' || fail "it sets the install location after registering the product"
  [ "$(table Shortcut | cut -f 2,3,5,12)" = "ProgramMenuFolder	Aire d'un rectangle	[#Program]	INSTALLDIR" ] ||
    fail "it has no Start-menu shortcut « Aire d'un rectangle » to its program: $(table Shortcut | tr '\t' '|')"
  [ "$(table Environment | cut -f 2-4)" = '=-*PATH	[INSTALLDIR];[~]	Program' ] ||
    fail "it does not put its program on the system's PATH, and take it off on removal"
  table InstallExecuteSequence | grep -q '^WriteEnvironmentStrings	' || fail "it does not write the PATH"
  table InstallExecuteSequence | grep -q '^RemoveEnvironmentStrings	' || fail "it does not take its folder off the PATH"

  # The files it installs, as a program of the zip is checked.
  folder=$work/files
  mkdir -p "$folder"
  msiextract -C "$folder" "$file" > /dev/null 2>&1 || fail "msiextract cannot take out its files"
  check_windows_files "$(dirname "$(find "$folder" -name aire-rectangle.exe)")" "$version"
}
