// Fuzzing the whole dialogue in-process: arbitrary bytes as the input, the output kept in memory.
// Whatever the bytes, the dialogue must end when they do, and every line it writes must be made
// of the program's own texts and of areas written as the stream writes a float. The program's
// reading of a number must also give, on every line of the bytes, what the stream's own float
// extraction gives: the same value, the same flags, the same characters left.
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
    std::ostringstream rewritten;
    rewritten << value;
    return rewritten.str() == text;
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

std::string rest_of(std::istream& in)
{
    in.clear();
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void check_number_reading(std::string_view text)
{
    std::istringstream by_stream{std::string(text)};
    std::istringstream by_program{std::string(text)};
    float expected = 0.0F;
    by_stream >> expected;
    const std::optional<float> got = extract_number(by_program);
    if (got.has_value() == by_stream.fail()) {
        fail(got ? "a number the stream refuses" : "no number where the stream reads one", text);
    }
    // The one float that equals another of other bits is zero, whose sign matters here.
    if (got && (*got != expected || std::signbit(*got) != std::signbit(expected))) {
        fail("another value than the stream's", text);
    }
    if (by_program.rdstate() != by_stream.rdstate()) {
        fail("other flags than the stream's", text);
    }
    if (rest_of(by_program) != rest_of(by_stream)) {
        fail("other characters left than the stream leaves", text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string input(size, '\0');
    std::memcpy(input.data(), data, size);
    for (std::string_view lines = input; !lines.empty();) {
        check_number_reading(lines);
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
