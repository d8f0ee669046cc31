# Cross-compiling for 64-bit ARM Linux (Debian's arm64: a Raspberry Pi 3, 4 or 5 with a 64-bit
# system, many Chromebooks) with Debian's cross compiler (crossbuild-essential-arm64).
set(CMAKE_SYSTEM_PROCESSOR aarch64)
# The architecture that the Debian package is for.
set(AIRE_RECTANGLE_DEBIAN_ARCHITECTURE arm64)
set(debian_cross_triplet aarch64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_compiler.cmake)
