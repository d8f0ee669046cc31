# The tests of a Debian package where its program runs, sourced by packaging/release, as root:
# the outside tests against its program taken out with dpkg-deb, under the row's emulator on its
# oldest processor; where the package is for this machine, installed with apt, tested from PATH
# with its manual page, and purged, leaving nothing behind, no other release of the package on
# this machine doing the same meanwhile.
test_package() {
  local root machine_lock
  root=$(mktemp -d)
  dpkg-deb -x "$package" "$root"
  test_program "${emulator[@]}" "$root/usr/bin/aire-rectangle"
  rm -rf "$root"
  [ "$system" = "$(dpkg --print-architecture)" ] || return 0
  # The machine's own packages are one for every clone on it: another's release of the same
  # package, side by side with this one, waits until this one has purged it.
  exec {machine_lock}> /var/lock/aire-rectangle-installed-package.lock
  flock "$machine_lock"
  apt_get install -y -qq "$package"
  [ "$(command -v aire-rectangle)" = /usr/bin/aire-rectangle ] || fail 'aire-rectangle is not /usr/bin/aire-rectangle'
  test_program aire-rectangle
  docs/lint-manual-page "$(man -w aire-rectangle)"
  apt_get purge -y -qq aire-rectangle
  hash -r
  if command -v aire-rectangle || man -w aire-rectangle 2> /dev/null; then
    fail 'the purged package left the program or its manual page behind'
  fi
  exec {machine_lock}>&-
}
