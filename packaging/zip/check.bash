# The checks of the Windows zip, sourced by packaging/check: its members, then the program and
# the texts beside it (packaging/windows_program.bash).
. "$here/windows_program.bash"
check_package() {
  local folder=${name%.zip}
  check_members "$(unzip -Z1 "$file" | LC_ALL=C sort)" "$(printf '%s\n' \
    "$folder/LICENSE.txt" "$folder/LISEZMOI.txt" "$folder/THIRD-PARTY.txt" "$folder/aire-rectangle.exe")"
  unzip -q "$file" -d "$work"
  # Its version, in its name: aire-rectangle-VERSION-SYSTEM.
  local version=${folder#aire-rectangle-}
  check_windows_files "$work/$folder" "${version%-"$system"}"
}
