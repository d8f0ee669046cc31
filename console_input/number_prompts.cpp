// Asking for a number, then for a number greater than zero, until one is typed.
#include <istream>
#include <limits>

#include "console_input.hpp"
#include "console_output.hpp"

namespace {

// Stored in Windows-1252: the é is the single byte 0xE9.
constexpr std::string_view not_a_number_message = "Veuiller inscrire une valeur num\xE9rique.";
constexpr std::string_view not_positive_message =
    "vous devez entrer une valeur positif et non nulle ";

} // namespace

bool purge_input(console& con)
{
    // A terminal says that the input has ended once, for the Ctrl-D that ends it: whatever is
    // read after that would be the next typing, taken for the rest of an answer.
    if (con.in.eof() || con.in.bad()) {
        return false;
    }
    con.in.clear();
    if (con.line_open) {
        // Only the rest of the current line: the lines after it are answers still to come.
        con.in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        con.line_open = false;
    }
    return !con.in.eof() && !con.in.bad();
}

std::optional<float> read_number(console& con, std::string_view prompt)
{
    for (;;) {
        if (!purge_input(con) || !show_prompt(con, prompt)) {
            return std::nullopt;
        }
        const std::optional<float> value = extract_number(con.in);
        // The extraction stops before the line end, after a number or at a text that is not one.
        con.line_open = true;
        if (value) {
            return value;
        }
        // A failure at the end of the input is no answer at all, not a wrong one.
        if (con.in.eof() || con.in.bad() || !write_line(con, not_a_number_message)) {
            return std::nullopt;
        }
    }
}

std::optional<float> read_positive_number(console& con, std::string_view prompt)
{
    std::optional<float> value = read_number(con, prompt);
    while (value && *value <= 0.0F) {
        if (!write_line(con, not_positive_message)) {
            return std::nullopt;
        }
        value = read_number(con, prompt);
    }
    return value;
}
