# A Windows zip with one fault, sourced by packaging/release, which packaging/check must refuse:
# the zip with a stray file in its folder.
fault='with a stray file'
spoil_package() {
  local unpacked folder
  folder=$(basename "$1" .zip)
  unpacked=$(mktemp -d)
  cp "$1" "$2"
  mkdir "$unpacked/$folder"
  echo stray > "$unpacked/$folder/stray.txt"
  # The file alone: no entry for its folder (-D) and no extra fields (-X), which would be faults
  # of their own.
  (cd "$unpacked" && zip -q -D -X "$2" "$folder/stray.txt")
  rm -rf "$unpacked"
}
