# The tests of the Windows zip where its program runs, sourced by packaging/release: the outside
# tests under Wine against the unzipped program, in the Wine prefix of the build's own tests.
test_package() {
  local unzipped
  unzipped=$(mktemp -d)
  unzip -q "$package" -d "$unzipped"
  tests/run-under-wine build/dev/tests "build/$preset" "$unzipped/${name%.zip}/aire-rectangle.exe"
  rm -rf "$unzipped"
}
