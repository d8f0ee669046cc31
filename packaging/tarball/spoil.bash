# A portable tarball with one fault, sourced by packaging/release, which packaging/check must
# refuse: the tarball without its read-me.
fault='without LISEZMOI.txt'
spoil_package() {
  local unpacked folder
  folder=$(basename "$1" .tar.gz)
  unpacked=$(mktemp -d)
  tar -xzf "$1" -C "$unpacked"
  rm "$unpacked/$folder/LISEZMOI.txt"
  tar -czf "$2" -C "$unpacked" "$folder"
  rm -rf "$unpacked"
}
