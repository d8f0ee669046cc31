// The area's text, as the output stream writes a float with its default settings.
#include <charconv>
#include <cstddef>
#include <cstdio>
#include <iterator>
#include <system_error>

#include "calculation.hpp"

area_text text_of_area(float area)
{
    area_text text;
    // The stream writes a float as the double it widens to, in the manner of printf's "%.6g" in
    // the "C" locale, which is what to_chars does with the general format and a precision of 6,
    // without a locale, a format string or a stream. A C++ library without it (the web edition's)
    // has snprintf itself, in the C library's locale that the program never changes from "C".
    constexpr int stream_precision = 6;
#if AIRE_RECTANGLE_FLOAT_CHARCONV
    const std::to_chars_result written =
        std::to_chars(text.bytes.data(),
                      std::next(text.bytes.data(), static_cast<std::ptrdiff_t>(text.bytes.size())),
                      static_cast<double>(area), std::chars_format::general, stream_precision);
    // The room holds every double's text with six digits: an error here cannot happen.
    if (written.ec == std::errc{}) {
        text.length = static_cast<std::size_t>(std::distance(text.bytes.data(), written.ptr));
    }
#else
    const int written = std::snprintf(text.bytes.data(), text.bytes.size(), "%.*g",
                                      stream_precision, static_cast<double>(area));
    text.length = written > 0 ? static_cast<std::size_t>(written) : 0;
#endif
    return text;
}
