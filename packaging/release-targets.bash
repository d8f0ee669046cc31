# Reading packaging/release-targets from bash, and installing what its rows need, for .ci/run,
# packaging/release and packaging/check; and the first cause in a failed stage's log, for the
# first two.

# The table's rows, its comments and empty lines left out.
release_target_rows() {
  grep -v -e '^#' -e '^[[:space:]]*$' "$(dirname "${BASH_SOURCE[0]}")/release-targets"
}

# The presets of the table, one a line, in its order.
release_target_presets() {
  release_target_rows | awk '{ print $1 }'
}

# The row of the preset, read into preset, kind, file, system, toolchain, linking, emulator, cpu
# and needs; fails when the table has no such row.
release_target_row() {
  local wanted=$1
  while read -r preset kind file system toolchain linking emulator cpu needs; do
    [ "$preset" != "$wanted" ] || return 0
  done < <(release_target_rows)
  return 1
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

# apt waits this long for a lock that another apt holds, as unattended-upgrades may.
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"
}

# Installs those of the Debian packages given that are missing, without the packages they only
# recommend (diffoscope's alone would bring a JDK, ffmpeg and R), each named as in the table's
# needs column: NAME, NAME:ARCH for a library of a foreign architecture (the architecture is
# added, and these come after the rest: with armhf added first, apt would take Wine's recommended
# 32-bit part for armhf, which cannot run here), or NAME? for a package whose command of the same
# name is wanted, installed only where no such command is on PATH (npm: a node from elsewhere
# brings its own).
install_missing() {
  local item missing=() foreign=() architecture
  for item in "$@"; do
    case $item in
      *\?) command -v "${item%\?}" > /dev/null || missing+=("${item%\?}") ;;
      *:*) is_installed "$item" || foreign+=("$item") ;;
      *) is_installed "$item" || missing+=("$item") ;;
    esac
  done
  if ((${#missing[@]} > 0)); then
    echo "Installing: ${missing[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${missing[@]}"
  fi
  if ((${#foreign[@]} > 0)); then
    for item in "${foreign[@]}"; do
      architecture=${item#*:}
      dpkg --print-foreign-architectures | grep -q -x "$architecture" || dpkg --add-architecture "$architecture"
    done
    echo "Installing: ${foreign[*]}"
    apt_get update -qq
    apt_get install -y -qq --no-install-recommends "${foreign[@]}"
  fi
}

# Whether a package is installed: configured, or running or awaiting its triggers (man-db's, say,
# which dpkg marks half-configured while it runs them, as another build's test installs or
# removes a package that has a manual page), which is installed all the same; asking apt for it
# then would find the other's lock on apt's lists and fail.
is_installed() {
  case $(dpkg-query -W -f='${db:Status-Want} ${db:Status-Status}' "$1" 2> /dev/null) in
    'install installed' | 'install triggers-pending' | 'install triggers-awaited' | 'install half-configured') return 0 ;;
    *) return 1 ;;
  esac
}

# What packaging/release needs for every target: to check a download (file names its contents),
# and to build it again elsewhere and compare (faketime, disorderfs on FUSE, diffoscope, git).
release_needs=(file faketime disorderfs fuse3 diffoscope-minimal git)

# The needs of every row and of packaging/release, one a line.
all_release_needs() {
  local needs
  printf '%s\n' "${release_needs[@]}"
  while read -r _ _ _ _ _ _ _ _ needs; do
    tr , '\n' <<< "$needs"
  done < <(release_target_rows)
}

# The Debian packages that the documents tell a newcomer to install for a preset's build, one a
# line: the README's apt line and the apt-get install lines of HACKING's row for the preset.
documented_packages() {
  local top
  top=$(dirname "${BASH_SOURCE[0]}")/..
  {
    grep -m 1 '^sudo apt-get install ' "$top/README.md"
    grep -m 1 "^| \`$1\` |" "$top/HACKING.md" | grep -o 'apt-get install [^`]*'
  } | sed 's/^.*apt-get install //' | tr ' ' '\n' | grep -v -e '^-' -e '^$'
}

# The line of a failed stage's log that says why: the first that reports an error, a failure or
# a refusal (a compiler's error, a test's FAILED, a check's one line, Prettier's finding), or
# else its last line, as
# the make, ctest or shell that gave up after it would only say that it did.
first_cause() {
  local cause
  # Not CMake's own checks (a flag refused is an answer, not a failure), nor make's echo of a
  # command that failed before it, nor a count of no failure.
  cause=$(grep -v -E '^-- |^g?make(\[[0-9]+\])?: \*\*\*|(^|[^0-9])0 (tests )?failed' "$1" |
    grep -m 1 -i -E '(^|[^[:alnum:]_-])(error|errors|failed|fatal|refused)([^[:alnum:]_-]|$)|^packaging/check: |Code style issues found' || true)
  # Else the last line but CI's own note of the command that ended.
  [ -n "$cause" ] || cause=$(grep -v -e '^[[:space:]]*$' -e '^ci: line [0-9]* of ' "$1" | tail -n 1)
  echo "$cause"
}
