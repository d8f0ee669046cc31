# The tests of a portable tarball where its program runs, sourced by packaging/release, as root:
# unpacked and run by an ordinary user in a home folder, as LISEZMOI.txt says, and copied from a
# stick with no run bits by the read-me's own line; the outside tests
# against it unpacked, and alone in an empty root but for the static emulator of another
# processor, each under the row's emulator on its oldest processor.
test_package() {
  local folder=${name%.tar.gz} home unpacked program root alone=("${emulator[@]}")
  # A home of this run's own in the user's home, which another clone's release of the same
  # tarball may use at the same time.
  home=$(runuser -u "$builder" -- bash -c 'mktemp -d ~/release.XXXXXX')
  install -o "$builder" -m 644 "$package" "$home/"
  runuser -u "$builder" -- env -C "$home" HOME="$home" bash -c '
    tar -xzf "$1" --warning=no-timestamp && cd "$2" || exit 3
    shift 2
    status=0
    printf "2.5\n4\nn\n" | "$@" ./aire-rectangle > aire.txt || status=$?
    [ "$status" -eq 1 ] && grep -q "L'"'"'aire du rectangle est de: 10$" aire.txt' \
    run "$name" "$folder" "${emulator[@]}" || fail "$folder does not run in a home folder"
  rm -rf "${home:?}/$folder" "${home:?}/$name"
  # On a USB stick in FAT, which a desktop mounts with no file executable: the read-me's line,
  # run from the folder there, must leave a copy in the home folder that runs.
  local stick line
  stick=$(mktemp -d)
  chmod 755 "$stick"
  tar -xzf "$package" -C "$stick" --warning=no-timestamp --no-same-permissions
  find "$stick/$folder" -type f -exec chmod 644 {} +
  line=$(grep -F 'chmod +x' "$stick/$folder/LISEZMOI.txt" | sed 's/^ *//')
  [ -n "$line" ] || fail "LISEZMOI.txt says nothing to run the program from a stick that has no run bits"
  runuser -u "$builder" -- env -C "$stick/$folder" HOME="$home" bash -c '
    eval "$1" || exit 3
    shift
    status=0
    printf "2.5\n4\nn\n" | "$@" ./aire-rectangle > aire.txt || status=$?
    [ "$status" -eq 1 ] && grep -q "L'"'"'aire du rectangle est de: 10$" aire.txt' \
    run "$line" "${emulator[@]}" || fail "LISEZMOI.txt's line for a stick with no run bits does not make the program run: $line"
  rm -rf "${home:?}" "$stick"
  unpacked=$(mktemp -d)
  tar -xzf "$package" -C "$unpacked" --warning=no-timestamp
  program=$unpacked/$folder/aire-rectangle
  test_program "${emulator[@]}" "$program"
  root=$(mktemp -d)
  chmod 755 "$root"
  cp "$program" "$root/"
  if ((${#alone[@]} > 0)); then
    cp "/usr/bin/${alone[0]}-static" "$root/"
    alone[0]=/${alone[0]}-static
  fi
  test_program chroot "$root" "${alone[@]}" /aire-rectangle
  rm -rf "$unpacked" "$root"
}
