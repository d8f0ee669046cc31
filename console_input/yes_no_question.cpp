// Asking a question answered with O or N until one of the two is typed.
#include <istream>
#include <locale>
#include <string>

#include "console_input.hpp"
#include "console_output.hpp"

std::optional<char> ask_yes_no(console& con, std::string_view question)
{
    for (;;) {
        if (!purge_input(con)) {
            return std::nullopt;
        }
        write_text(con, question);
        if (!show_prompt(con, "(O/N)")) {
            return std::nullopt;
        }
        // Only the first character typed counts, a blank or the line end of an empty line too.
        const std::char_traits<char>::int_type typed = con.in.get();
        if (std::char_traits<char>::eq_int_type(typed, std::char_traits<char>::eof())) {
            return std::nullopt;
        }
        const char byte = std::char_traits<char>::to_char_type(typed);
        con.line_open = byte != '\n';
        const char letter = std::toupper(byte, std::locale::classic());
        if (letter == 'O' || letter == 'N') {
            return letter;
        }
    }
}
