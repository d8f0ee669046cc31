# A Windows installer package with one fault, sourced by packaging/release, which packaging/check
# must refuse: the package without the program on the PATH (its Environment table emptied).
fault='without the program on the PATH'
spoil_package() {
  cp "$1" "$2"
  msibuild "$2" -q 'DELETE FROM `Environment`'
}
