# The checks of the web page, sourced by packaging/check: one file of at most 1 MiB, in French,
# in UTF-8 as it declares at its start, whose Content-Security-Policy is the page's own, allowing
# no connection and no script but its three (the inline script in its head that takes the keys,
# and two kept as blocks of data until the page runs them: the one that starts the program, after
# the first paint, and the terminal's), each named by its hash, that refers to nothing outside
# itself and names the others' code it holds. The page's dialogue is checked in three browsers by
# its own tests (the web preset's).
check_package() {
  local size policy directive hex digest opening
  size=$(stat -c %s "$file")
  ((size <= 1048576)) || fail "it is $size bytes, more than 1 MiB"
  grep -q -x '<html lang="fr">' "$file" || fail "its language is not French"
  # Where a browser looks for it before it decodes the page (the HTML standard's first 1024
  # bytes); declared behind the notices, it cost WebKit's first paint about 7 ms.
  head -c 1024 "$file" | grep -q -x '<meta charset="utf-8">' ||
    fail "its encoding is not declared in its first 1024 bytes"
  grep -q -x "<title>aire-rectangle .*</title>" "$file" || fail "its title does not name the program"
  sed -n '/^<!-- THIRD-PARTY$/,/^-->$/p' "$file" > "$work/THIRD-PARTY.txt"
  check_third_party "$work/THIRD-PARTY.txt" '@xterm/xterm' 'Emscripten'
  # Emscripten's runtime (MIT or NCSA), musl (MIT), libc++ (Apache-2.0), xterm.js (MIT).
  check_notices "$work/THIRD-PARTY.txt" "d'Emscripten" '@xterm/xterm' '@xterm/addon-fit' -- \
    'Permission is hereby granted, free of charge' 'University of Illinois/NCSA Open Source License' \
    'Apache-2.0=Version 2.0, January 2004'

  policy=$(sed -n 's/^<meta http-equiv="Content-Security-Policy" content="\(.*\)">$/\1/p' "$file")
  [ -n "$policy" ] || fail "it has no Content-Security-Policy"
  # The policy as the page is made with, to the letter but for its scripts' hashes: nothing may
  # be loosened ('unsafe-inline' or 'unsafe-eval' for scripts, a connection, a source left to
  # the default), and no directive may go.
  local wanted="default-src 'none'; script-src 'sha256-HASH' 'sha256-HASH' 'sha256-HASH' 'wasm-unsafe-eval'; style-src 'unsafe-inline'; connect-src 'none'; img-src data:; font-src 'none'; base-uri 'none'; form-action 'none'"
  [ "$(sed -E "s/'sha256-[A-Za-z0-9+\/=]+'/'sha256-HASH'/g" <<< "$policy")" = "$wanted" ] ||
    fail "its policy is not the page's own: $policy"
  [ "$(grep -c -x '<script>' "$file")" = 1 ] || fail "it has not one inline script"
  local block
  for block in program-code program-script terminal-code; do
    [ "$(grep -c "<script type=\"application/octet-stream\" id=\"$block\">" "$file")" = 1 ] ||
      fail "it has not one block of data $block"
  done
  # A data: address is inside the page (its icon is one); any other is outside.
  if grep -i -o -E '<(script|link|img|iframe|object|embed|source|audio|video)[^>]* (src|href)="[^"]*' "$file" |
    grep -q -v -i -E '(src|href)="data:[^"]*$'; then
    fail "it refers to a file outside itself"
  fi
  # Each script as the page runs it: the inline one as it stands between its tags, the line end
  # after the opening tag included; the program's and the terminal's as their blocks hold them,
  # base64 of zlib's format (node's zlib makes them whole, as the page does).
  for opening in '<script>' '<script type="application/octet-stream" id="program-script">' '<script type="application/octet-stream" id="terminal-code">'; do
    awk -v opening="$opening" '$0 == opening { inside = 1; next } inside && $0 == "</script>" { exit } inside' "$file" > "$work/between"
    if [[ $opening == '<script>' ]]; then
      hex=$({ printf '\n'; cat "$work/between"; } | sha256sum | cut -d' ' -f1)
    else
      node -e "process.stdout.write(require('zlib').inflateSync(Buffer.from(require('fs').readFileSync(0, 'ascii'), 'base64')))" < "$work/between" > "$work/script" 2> /dev/null ||
        fail "its block after $opening is not base64 of zlib's format"
      hex=$(sha256sum < "$work/script" | cut -d' ' -f1)
    fi
    digest=$(printf '%b' "$(sed 's/../\\x&/g' <<< "$hex")" | base64 -w 0)
    [[ $policy == *"'sha256-$digest'"* ]] || fail "its policy does not name the hash of its script $opening"
  done
}
