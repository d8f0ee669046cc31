# Reading packaging/release-targets from bash, for .ci/run and packaging/check.

# The table's rows, its comments and empty lines left out.
release_target_rows() {
  grep -v -e '^#' -e '^[[:space:]]*$' "$(dirname "${BASH_SOURCE[0]}")/release-targets"
}

# The qemu-user command that runs a target's program here on the oldest processor it claims,
# given the row's emulator and cpu columns; sets `emulator`, empty for a program that runs
# natively, under Wine or in browsers.
emulator_command() {
  emulator=()
  case $1 in
    - | wine | browsers) ;;
    *)
      emulator=("$1")
      [ "$2" = - ] || emulator+=(-cpu "$2")
      ;;
  esac
}
