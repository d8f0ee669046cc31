# Cross-compiling for 32-bit x86 Linux (Debian's i386, which needs an i686: a Pentium Pro or
# later) with Debian's cross compiler (crossbuild-essential-i386).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(debian_cross_triplet i686-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_compiler.cmake)
