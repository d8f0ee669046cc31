# What the toolchain files of Debian's Linux cross compilers share: given the target's GNU
# triplet in `debian_cross_triplet`, its compilers (from crossbuild-essential-ARCH) and its
# libraries, found only under the triplet's folder.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_LIBRARY_ARCHITECTURE ${debian_cross_triplet})

set(CMAKE_C_COMPILER ${debian_cross_triplet}-gcc)
set(CMAKE_CXX_COMPILER ${debian_cross_triplet}-g++)

set(CMAKE_FIND_ROOT_PATH /usr/${debian_cross_triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
