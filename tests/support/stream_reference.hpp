// The output and input streams' own writing and reading of a float, which the program's must
// match, and a reading made either way, for the tests to compare.
#pragma once

#include <ios>
#include <istream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "console_input.hpp"

namespace reference {

// What `out << value` writes with the stream's default settings in the classic locale.
inline std::string written_by_stream(float value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// A float read from a text: the value (empty when refused), the flags, the characters left.
struct reading {
    std::optional<float> value;
    std::ios_base::iostate state;
    std::string rest;
};

inline std::string rest_of(std::istream& in)
{
    in.clear();
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The text read by `in >> value`.
inline reading read_by_stream(std::string_view text)
{
    std::istringstream in{std::string(text)};
    float value = 0.0F;
    in >> value;
    const std::ios_base::iostate state = in.rdstate();
    return {in.fail() ? std::nullopt : std::optional<float>(value), state, rest_of(in)};
}

// The text read by the program's extract_number.
inline reading read_by_program(std::string_view text)
{
    std::istringstream in{std::string(text)};
    const std::optional<float> value = extract_number(in);
    const std::ios_base::iostate state = in.rdstate();
    return {value, state, rest_of(in)};
}

} // namespace reference
