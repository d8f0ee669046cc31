# Compiler flags as small interface targets, linked by every target of the project.

add_library(aire_rectangle_warnings INTERFACE)
if(MSVC)
  target_compile_options(aire_rectangle_warnings INTERFACE /W4 $<$<BOOL:${AIRE_RECTANGLE_WARNINGS_AS_ERRORS}>:/WX>)
else()
  target_compile_options(
    aire_rectangle_warnings
    INTERFACE -Wall
              -Wextra
              -Wpedantic
              -Wshadow
              -Wconversion
              $<$<BOOL:${AIRE_RECTANGLE_WARNINGS_AS_ERRORS}>:-Werror>)
endif()

add_library(aire_rectangle_sanitizers INTERFACE)
if(AIRE_RECTANGLE_SANITIZERS OR AIRE_RECTANGLE_FUZZER)
  # Any finding stops the program, so that a test run cannot pass over it.
  set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(aire_rectangle_sanitizers INTERFACE ${sanitizer_flags})
  target_link_options(aire_rectangle_sanitizers INTERFACE ${sanitizer_flags})
endif()
if(AIRE_RECTANGLE_FUZZER)
  # Coverage for the fuzzer in all the code it reaches; only the fuzzer itself links its main.
  target_compile_options(aire_rectangle_sanitizers INTERFACE -fsanitize=fuzzer-no-link)
endif()

# The hardening Debian builds its packages with (dpkg-buildflags, hardening=+all), on every build.
add_library(aire_rectangle_hardening INTERFACE)
if(WIN32 AND NOT MSVC)
  # Today's linker defaults, said so that they stay: the program loads at a random address (high
  # in the address space, where it has 64 bits: a 32-bit linker refuses the flag) and runs no code
  # from its data. mingw-w64's stack protector and checked string functions are left out: their
  # library draws the canary through ADVAPI32, and the program imports only KERNEL32 and msvcrt.
  target_link_options(aire_rectangle_hardening INTERFACE LINKER:--dynamicbase,--nxcompat)
  if(CMAKE_SIZEOF_VOID_P EQUAL 8)
    target_link_options(aire_rectangle_hardening INTERFACE LINKER:--high-entropy-va)
  endif()
elseif(EMSCRIPTEN)
  # WebAssembly has none of what the native flags protect: its code is never in its memory, its
  # calls go through typed tables, and its stack of return addresses is out of the program's reach.
elseif(NOT MSVC)
  include(CheckCXXCompilerFlag)
  # The format checks, which GCC and Clang both have (tried one by one, the second alone would
  # fail: it warns without the first), then each flag where the compiler has it for this target:
  # control-flow protection is x86 only, and branch protection (pointer authentication and branch
  # targets) is its counterpart on arm64, which Clang accepts, unused, for other targets too.
  target_compile_options(aire_rectangle_hardening INTERFACE -Wformat -Werror=format-security)
  set(hardening_flags -fstack-protector-strong -fstack-clash-protection -fcf-protection)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    list(APPEND hardening_flags -mbranch-protection=standard)
  endif()
  foreach(flag IN LISTS hardening_flags)
    string(MAKE_C_IDENTIFIER "AIRE_RECTANGLE_HAS${flag}" has_flag)
    check_cxx_compiler_flag(${flag} ${has_flag})
    if(${has_flag})
      target_compile_options(aire_rectangle_hardening INTERFACE ${flag})
    endif()
  endforeach()
  # The checked forms of the C library's string functions need the optimiser; the sanitizers
  # check those calls themselves, and miss them in their checked forms.
  if(NOT (AIRE_RECTANGLE_SANITIZERS OR AIRE_RECTANGLE_FUZZER))
    target_compile_options(aire_rectangle_hardening
                           INTERFACE "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  # A position-independent program whose relocations are read-only and bound at start. The
  # portable one is also static, so that it needs no library nor loader of the system it runs on;
  # where the C library has no static-pie start file, the release target's row says static: at a
  # fixed address, with the rest of the hardening.
  if(AIRE_RECTANGLE_LINKING STREQUAL "static")
    target_link_options(aire_rectangle_hardening INTERFACE -static LINKER:-z,relro,-z,now)
  elseif(AIRE_RECTANGLE_LINKING STREQUAL "static-pie")
    target_compile_options(aire_rectangle_hardening INTERFACE -fPIE)
    target_link_options(aire_rectangle_hardening INTERFACE -static-pie LINKER:-z,relro,-z,now)
  else()
    target_compile_options(aire_rectangle_hardening INTERFACE -fPIE)
    target_link_options(aire_rectangle_hardening INTERFACE -pie LINKER:-z,relro,-z,now)
  endif()
endif()

add_library(aire_rectangle_options INTERFACE)
target_compile_features(aire_rectangle_options INTERFACE cxx_std_17)
target_link_libraries(aire_rectangle_options INTERFACE aire_rectangle_warnings aire_rectangle_sanitizers
                                                       aire_rectangle_hardening)
