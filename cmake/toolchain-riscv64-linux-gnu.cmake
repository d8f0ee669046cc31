# Cross-compiling for 64-bit RISC-V Linux (Debian's riscv64: a VisionFive 2, a Milk-V, a
# Lichee Pi 4A) with Debian's cross compiler, g++-riscv64-linux-gnu: Debian 12 has no
# crossbuild-essential-riscv64.
set(CMAKE_SYSTEM_PROCESSOR riscv64)
set(debian_cross_triplet riscv64-linux-gnu)
include(${CMAKE_CURRENT_LIST_DIR}/debian_cross_compiler.cmake)
