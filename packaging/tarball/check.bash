# The checks of a portable tarball, sourced by packaging/check: its members, a program that
# needs no loader nor library, its hardening, its manual page, the others' code it names with
# their notices and licenses, the README's example.
check_package() {
  local folder=${name%.tar.gz} program headers
  check_members "$(tar -tzf "$file" | LC_ALL=C sort)" "$(printf '%s\n' "$folder/" "$folder/LICENSE" \
    "$folder/LISEZMOI.txt" "$folder/THIRD-PARTY.txt" "$folder/aire-rectangle" "$folder/aire-rectangle.1")"
  tar -xzf "$file" -C "$work" --warning=no-timestamp
  program=$work/$folder/aire-rectangle
  headers=$(readelf -lhd "$program")
  if grep -q -e INTERP -e NEEDED <<< "$headers"; then
    fail "its program needs a loader or a shared library"
  fi
  grep -q GNU_RELRO <<< "$headers" || fail "its program has no read-only relocations"
  case $linking in
    static-pie)
      grep -q 'Type: *DYN' <<< "$headers" || fail "its program is not position-independent"
      grep -q 'FLAGS_1.*NOW' <<< "$headers" || fail "its program is not bound at start"
      ;;
    static) grep -q 'Type: *EXEC' <<< "$headers" || fail "its program is not a static executable" ;;
  esac
  if [ -n "$build" ]; then
    grep -q ' __stack_chk_fail$' <<< "$(readelf -sW "$build/aire-rectangle")" ||
      fail "its program, as built in $build, has no stack protector"
  fi
  check_manual_page "$work/$folder/aire-rectangle.1"
  check_third_party "$work/$folder/THIRD-PARTY.txt" '(glibc)' 'libstdc++'
  check_notices "$work/$folder/THIRD-PARTY.txt" '(glibc)' 'de GCC' -- \
    'LGPL-2.1=Version 2.1, February 1999' 'GPL-3=Version 3, 29 June 2007' 'GCC RUNTIME LIBRARY EXCEPTION'

  check_example "$program"
}
