// Asking a person at a text console for numbers and for O/N answers until a valid one is typed.
#pragma once

#include <iosfwd>
#include <optional>
#include <string_view>

// How the program's own texts, stored in Windows-1252, must reach the screen.
enum class text_encoding {
    windows_1252, // byte for byte: pipes, files and a Windows console set to code page 1252
    utf8,         // a POSIX terminal, where a lone 0xE9 would show as a broken character
};

// The console a dialogue runs on. Answers are taken line by line: once one has been taken
// from a line, the rest of that line is thrown away before the next prompt, so only this
// record of "a line is still open" tells purge_input whether there is anything to throw away
// without waiting for new typing.
struct console {
    std::istream& in;
    std::ostream& out;
    text_encoding encoding = text_encoding::windows_1252;
    bool line_open = false;
};

// Readies standard output for the dialogue, once at start: clears the screen when standard
// output is one (never through a shell) and says how texts must be encoded for it.
[[nodiscard]] text_encoding prepare_screen(std::ostream& out);

// Writes one of the program's own texts, with no line end, in the console's encoding.
void write_text(console& con, std::string_view text);

// Clears the error flags of the input and throws away the rest of the line an answer was taken
// from. Never waits for new typing. Returns false once the input has ended.
[[nodiscard]] bool purge_input(console& con);

// Asks with the prompt until the answer begins with a number. Empty when the input ends
// or the output can no longer be written.
[[nodiscard]] std::optional<float> read_number(console& con, std::string_view prompt);

// Asks with the prompt until the answer is a number greater than zero. Empty as read_number.
[[nodiscard]] std::optional<float> read_positive_number(console& con, std::string_view prompt);

// Asks the question, followed by "(O/N)", until the answer begins with o, O, n or N.
// Returns 'O' or 'N'; empty as read_number.
[[nodiscard]] std::optional<char> ask_yes_no(console& con, std::string_view question);
