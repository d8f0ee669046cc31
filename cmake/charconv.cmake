# What the C++ library has of <charconv> for floats: libstdc++ from GCC 11 on has from_chars and
# to_chars with a precision; the libc++ of Debian's Emscripten (the web edition) has neither, and
# the number's reading and the area's text fall back on strtof and snprintf there, what the
# streams themselves call. The interface target says which, to the two sources that use them.
# A build given AIRE_RECTANGLE_HAS_FLOAT_CHARCONV=OFF (the no-charconv preset) takes the fallback
# where the library has both, so that the web edition's conversions are tested natively.
include(CheckCXXSourceCompiles)
set(CMAKE_CXX_STANDARD 17)
check_cxx_source_compiles([[
  #include <charconv>
  int main()
  {
      float value = 0;
      char text[16] = "1";
      const bool read = std::from_chars(text, text + 1, value).ec == std::errc{};
      const bool written = std::to_chars(text, text + 16, 1.0, std::chars_format::general, 6).ec == std::errc{};
      return read && written ? 0 : 1;
  }
]] AIRE_RECTANGLE_HAS_FLOAT_CHARCONV)
unset(CMAKE_CXX_STANDARD)
add_library(aire_rectangle_charconv INTERFACE)
target_compile_definitions(aire_rectangle_charconv
                           INTERFACE AIRE_RECTANGLE_FLOAT_CHARCONV=$<BOOL:${AIRE_RECTANGLE_HAS_FLOAT_CHARCONV}>)
