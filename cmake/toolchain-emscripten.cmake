# Building the web edition with Debian's Emscripten (apt-get install emscripten): its own toolchain
# file, with node to run what it builds for node (the tests' helper), and the host's compilers
# left alone.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
