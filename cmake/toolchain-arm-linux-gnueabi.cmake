# Cross-compiling for 32-bit ARM Linux from ARMv5TE on (Debian's armel), with Debian's cross
# compiler (crossbuild-essential-armel), for the portable program of every 32-bit Raspberry Pi,
# the ARMv6 Pi 1 and Zero included, whose systems call themselves armhf but whose processor runs
# no ARMv7 code.
set(CMAKE_SYSTEM_PROCESSOR armv6)
set(debian_cross_triplet arm-linux-gnueabi)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_compiler.cmake)
