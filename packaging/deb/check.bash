# The checks of a Debian package, sourced by packaging/check: lintian, its architecture and
# dependencies, its members, the hardening of its program, its manual page, the README's example.
check_package() {
  local tags depends root=$work/root
  tags=$(lintian --pedantic --display-info --display-experimental "$file" 2> /dev/null) || fail "lintian failed on it"
  [ -z "$tags" ] || fail "lintian says: $(tr '\n' ' ' <<< "$tags")"
  [ "$(dpkg-deb -f "$file" Architecture)" = "$system" ] || fail "it is for $(dpkg-deb -f "$file" Architecture), not $system"
  depends=$(dpkg-deb -f "$file" Depends)
  grep -q '^libc6 (>= ' <<< "$depends" || fail "it does not depend on its C library: $depends"
  check_members "$(dpkg-deb -c "$file" | awk '$NF !~ /\/$/ { print $NF }' | LC_ALL=C sort)" "$(printf '%s\n' \
    ./usr/bin/aire-rectangle ./usr/share/doc/aire-rectangle/changelog.gz \
    ./usr/share/doc/aire-rectangle/copyright ./usr/share/lintian/overrides/aire-rectangle \
    ./usr/share/man/man1/aire-rectangle.1.gz)"
  dpkg-deb -x "$file" "$root"
  # Control-flow protection cannot show on Debian 12, whose C start files lack its marking.
  hardening-check --quiet --nocfprotection "$root/usr/bin/aire-rectangle" > "$work/hardening.txt" 2>&1 ||
    fail "its program lacks hardening: $(grep -v ': yes' "$work/hardening.txt" | tr '\n' ' ')"
  check_manual_page "$root/usr/share/man/man1/aire-rectangle.1.gz"
  check_example "$root/usr/bin/aire-rectangle"
}
