# A web page with one fault, sourced by packaging/release, which packaging/check must refuse: the
# page with an image from elsewhere.
fault='with an image from elsewhere'
spoil_package() {
  sed 's|<h1>|<img src="https://example.org/x.png"><h1>|' "$1" > "$2"
}
