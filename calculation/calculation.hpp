// The area of a rectangle, and the dialogue that asks for its sides one calculation after another.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "console_input.hpp"

// The product of the two sides, rounded once to single precision.
[[nodiscard]] float rectangle_area(float base, float height);

// The text of an area, in room enough for any float.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): bytes, on purpose; see there.
struct area_text {
    // Only the first `length` are ever read, so the rest is left as it is: zeroing it would bring
    // in a plain call to memset on ARM, which the hardening checks count as an unprotected string
    // function.
    std::array<char, 32> bytes;
    std::size_t length = 0;

    [[nodiscard]] std::string_view view() const
    {
        return {bytes.data(), length};
    }
};

// The area's text exactly as `out << area` writes it with the stream's default settings in the
// classic locale: six significant digits, general notation, no trailing zeros (10.89, 1e+06, inf).
[[nodiscard]] area_text text_of_area(float area);

// How a dialogue came to its end.
enum class dialogue_end {
    answered_no,  // the user answered N to the repeat question
    input_ended,  // the input ran out before an answer was complete
    input_failed, // the input could not be read before an answer was complete
    output_lost,  // the output could no longer be written
};

// Runs calculations on the console until one of the ends above. When the input ends or fails, it
// writes one line end, so that whatever comes next starts on a line of its own.
[[nodiscard]] dialogue_end run_calculations(console& con);
