# A Debian package with one fault, sourced by packaging/release, which packaging/check must
# refuse: the package without its manual page, its checksums mended to match.
fault='without its manual page'
spoil_package() {
  local unpacked
  unpacked=$(mktemp -d)
  dpkg-deb -R "$1" "$unpacked"
  rm "$unpacked/usr/share/man/man1/aire-rectangle.1.gz"
  sed -i /man1/d "$unpacked/DEBIAN/md5sums"
  dpkg-deb --root-owner-group -b "$unpacked" "$2" > /dev/null
  rm -rf "$unpacked"
}
