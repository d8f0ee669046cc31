# The checks of the web page, sourced by packaging/check: one file of at most 1 MiB, in French,
# whose Content-Security-Policy allows no connection and no script but its one inline script
# (named by its hash), that refers to nothing outside itself and names the others' code it holds. The page's dialogue is checked
# in three browsers by its own tests (the web preset's).
check_package() {
  local size policy directive hex digest
  size=$(stat -c %s "$file")
  ((size <= 1048576)) || fail "it is $size bytes, more than 1 MiB"
  grep -q -x '<html lang="fr">' "$file" || fail "its language is not French"
  grep -q -x "<title>aire-rectangle .*</title>" "$file" || fail "its title does not name the program"
  sed -n '/^<!-- THIRD-PARTY$/,/^-->$/p' "$file" > "$work/THIRD-PARTY.txt"
  check_third_party "$work/THIRD-PARTY.txt" '@xterm/xterm' 'Emscripten'

  policy=$(sed -n 's/^<meta http-equiv="Content-Security-Policy" content="\(.*\)">$/\1/p' "$file")
  [ -n "$policy" ] || fail "it has no Content-Security-Policy"
  for directive in "default-src 'none'" "connect-src 'none'"; do
    [[ "; $policy;" == *"; $directive;"* ]] || fail "its policy lacks $directive"
  done
  [ "$(grep -c -x '<script>' "$file")" = 1 ] || fail "it has not one inline script"
  if grep -q -i -E '<(script|link|img|iframe|object|embed|source|audio|video)[^>]* (src|href)=' "$file"; then
    fail "it refers to a file outside itself"
  fi
  # The script as it stands between its tags, the line end after <script> included.
  hex=$({ printf '\n'; sed -n '/^<script>$/,/^<\/script>$/p' "$file" | sed '1d;$d'; } | sha256sum | cut -d' ' -f1)
  digest=$(printf '%b' "$(sed 's/../\\x&/g' <<< "$hex")" | base64 -w 0)
  [[ $policy == *"script-src 'sha256-$digest'"* ]] || fail "its policy does not name its script's hash"
}
