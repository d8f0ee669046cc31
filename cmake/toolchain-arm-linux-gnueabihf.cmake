# Cross-compiling for 32-bit ARM Linux (Debian's armhf: ARMv7 with hardware floating point, a
# Raspberry Pi 2 or later with a 32-bit system) with Debian's cross compiler
# (crossbuild-essential-armhf).
set(CMAKE_SYSTEM_PROCESSOR armv7l)
# The architecture that the Debian package is for.
set(AIRE_RECTANGLE_DEBIAN_ARCHITECTURE armhf)
set(debian_cross_triplet arm-linux-gnueabihf)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_compiler.cmake)
