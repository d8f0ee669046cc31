# Cross-compiling for 32-bit Windows (Windows 10 32-bit, an old computer room's PCs) with
# Debian's mingw-w64 (g++-mingw-w64-i686).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(mingw_triplet i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw_w64_compiler.cmake)
