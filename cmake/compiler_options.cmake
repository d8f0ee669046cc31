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

add_library(aire_rectangle_options INTERFACE)
target_compile_features(aire_rectangle_options INTERFACE cxx_std_17)
target_link_libraries(aire_rectangle_options INTERFACE aire_rectangle_warnings aire_rectangle_sanitizers)
