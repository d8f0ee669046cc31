// Fuzzing the whole dialogue in-process: arbitrary bytes as the input, the output kept in memory.
// Whatever the bytes, the dialogue must end when they do, and every line it writes must be made
// of the program's own texts and of areas written as the stream writes a float. The program's
// reading of a number must also give, on every line of the bytes, what the stream's own float
// extraction gives: the same value, the same flags, the same characters left; and the text of each
// number read, and of the area of each two in a row, must be what the stream writes for it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "calculation.hpp"
#include "expected_texts.hpp"
#include "stream_reference.hpp"

namespace {

constexpr std::array<std::string_view, 3> prompts = {
    expected::base_prompt,
    expected::height_prompt,
    expected::repeat_question,
};
constexpr std::array<std::string_view, 2> messages = {
    expected::not_a_number,
    expected::not_positive,
};
constexpr std::string_view result_label = expected::result_label;

[[noreturn]] void fail(std::string_view why, std::string_view line)
{
    std::cerr << why << ": \"" << line << "\"\n";
    std::abort();
}

bool starts_with(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// True when the text is exactly how the output stream writes some float.
bool is_written_float(std::string_view text)
{
    const std::string copy(text);
    char* end = nullptr;
    const float value = std::strtof(copy.c_str(), &end);
    if (copy.empty() ||
        static_cast<std::size_t>(std::distance<const char*>(copy.c_str(), end)) != copy.size()) {
        return false;
    }
    return reference::written_by_stream(value) == text;
}

// A line is prompts written one after another (no answer is echoed in memory), then at most
// one message or one result.
void check_line(std::string_view line)
{
    std::string_view rest = line;
    for (bool found = true; found;) {
        found = false;
        for (const std::string_view prompt : prompts) {
            if (starts_with(rest, prompt)) {
                rest.remove_prefix(prompt.size());
                found = true;
            }
        }
    }
    if (rest.empty()) {
        return;
    }
    if (std::any_of(messages.begin(), messages.end(), [rest](std::string_view message) {
            return rest == message;
        })) {
        return;
    }
    if (starts_with(rest, result_label) && is_written_float(rest.substr(result_label.size()))) {
        return;
    }
    fail("a line the program does not write", line);
}

void check_area_text(float area)
{
    if (text_of_area(area).view() != reference::written_by_stream(area)) {
        fail("an area written otherwise than by the stream", reference::written_by_stream(area));
    }
}

// Returns the number read, if any.
std::optional<float> check_number_reading(std::string_view text)
{
    const reference::reading by_stream = reference::read_by_stream(text);
    const reference::reading by_program = reference::read_by_program(text);
    if (by_program.value.has_value() != by_stream.value.has_value()) {
        fail(by_program.value ? "a number the stream refuses"
                              : "no number where the stream reads one",
             text);
    }
    // The one float that equals another of other bits is zero, whose sign matters here.
    if (by_program.value && (*by_program.value != *by_stream.value ||
                             std::signbit(*by_program.value) != std::signbit(*by_stream.value))) {
        fail("another value than the stream's", text);
    }
    if (by_program.state != by_stream.state) {
        fail("other flags than the stream's", text);
    }
    if (by_program.rest != by_stream.rest) {
        fail("other characters left than the stream leaves", text);
    }
    return by_program.value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(size, '\0');
    std::memcpy(input.data(), data, size);
    std::optional<float> previous;
    for (std::string_view lines = input; !lines.empty();) {
        const std::optional<float> number = check_number_reading(lines);
        if (number) {
            check_area_text(*number);
            if (previous) {
                check_area_text(rectangle_area(*previous, *number));
            }
            previous = number;
        }
        const std::size_t line_end = lines.find('\n');
        lines.remove_prefix(line_end == std::string_view::npos ? lines.size() : line_end + 1);
    }
    std::istringstream in(input);
    std::ostringstream out;
    console con{in, out};
    // Returning at all is the first check: a dialogue that loops makes the fuzzer time out.
    const dialogue_end end = run_calculations(con);
    if (end == dialogue_end::output_lost) {
        fail("output lost in memory", "");
    }
    const std::string written = out.str();
    if (end == dialogue_end::input_ended && (written.empty() || written.back() != '\n')) {
        fail("no line end at the end of input", written);
    }
    std::string_view lines = written;
    while (!lines.empty()) {
        const std::size_t line_end = lines.find('\n');
        check_line(lines.substr(0, line_end));
        lines.remove_prefix(line_end == std::string_view::npos ? lines.size() : line_end + 1);
    }
    return 0;
}
