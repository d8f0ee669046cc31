# The tests of the web page where its program runs, sourced by packaging/release. Its workflow's
# tests have typed the dialogue table and the line discipline into the page of its build folder;
# here the page stands alone, as a download does: copied into an empty folder, it must start,
# end and start again with nothing beside it (the lifecycle group of its tests), in Chromium,
# Firefox and WebKit.
test_package() {
  local download engine
  download=$(mktemp -d)
  cp "$package" "$download/"
  for engine in chromium firefox webkit; do
    node tests/web_lifecycle_test.mjs "$engine" lifecycle "$download/$name" "build/$preset/tests/dialogues.json" \
      "build/$preset/packaging/web/node_modules"
  done
  rm -rf "$download"
}
