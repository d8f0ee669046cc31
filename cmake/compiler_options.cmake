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
if(AIRE_RECTANGLE_SANITIZERS)
  # Any finding stops the program, so that a test run cannot pass over it.
  set(sanitizer_flags -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  target_compile_options(aire_rectangle_sanitizers INTERFACE ${sanitizer_flags})
  target_link_options(aire_rectangle_sanitizers INTERFACE ${sanitizer_flags})
endif()

add_library(aire_rectangle_options INTERFACE)
target_compile_features(aire_rectangle_options INTERFACE cxx_std_17)
target_link_libraries(aire_rectangle_options INTERFACE aire_rectangle_warnings aire_rectangle_sanitizers)
