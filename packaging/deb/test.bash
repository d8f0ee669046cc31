# The tests of a Debian package where its program runs, sourced by packaging/release, as root:
# the outside tests against its program taken out with dpkg-deb, under the row's emulator on its
# oldest processor; where the package is for this machine, installed with apt, tested from PATH
# with its manual page, and purged, leaving nothing behind.
test_package() {
  local root
  root=$(mktemp -d)
  dpkg-deb -x "$package" "$root"
  test_program "${emulator[@]}" "$root/usr/bin/aire-rectangle"
  rm -rf "$root"
  [ "$system" = "$(dpkg --print-architecture)" ] || return 0
  apt_get install -y -qq "$package"
  [ "$(command -v aire-rectangle)" = /usr/bin/aire-rectangle ] || fail 'aire-rectangle is not /usr/bin/aire-rectangle'
  test_program aire-rectangle
  docs/lint-manual-page "$(man -w aire-rectangle)"
  apt_get purge -y -qq aire-rectangle
  hash -r
  if command -v aire-rectangle || man -w aire-rectangle 2> /dev/null; then
    fail 'the purged package left the program or its manual page behind'
  fi
}
