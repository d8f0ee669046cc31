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

// How the program's texts must be encoded for standard error, which may be a terminal when
// standard output is not, or the other way round.
[[nodiscard]] text_encoding error_output_encoding();

// Writes one of the program's own texts, with no line end, in the given encoding.
void write_encoded(std::ostream& out, text_encoding encoding, std::string_view text);

// Writes one of the program's own texts, with no line end, in the console's encoding.
void write_text(console& con, std::string_view text);

// Clears the error flags of the input and throws away the rest of the line an answer was taken
// from. Never waits for new typing. Returns false once the input has ended or could not be read:
// that is final, and the input keeps its flags (eof, or bad for a read error) to say which.
[[nodiscard]] bool purge_input(console& con);

// Extracts a float as `in >> value` does in the classic locale: the same characters taken, the
// same value, the same flags. Unlike the stream's own extraction, which gathers the whole text of
// the number before converting it, it keeps only a few hundred digits however long the number
// is. A read error ends the number as the end of the input would, and sets badbit. Empty when
// the text is not a number.
[[nodiscard]] std::optional<float> extract_number(std::istream& in);

// Asks with the prompt until the answer begins with a number. Empty when the input ends
// or the output can no longer be written.
[[nodiscard]] std::optional<float> read_number(console& con, std::string_view prompt);

// Asks with the prompt until the answer is a number greater than zero. Empty as read_number.
[[nodiscard]] std::optional<float> read_positive_number(console& con, std::string_view prompt);

// Asks the question, followed by "(O/N)", until the answer begins with o, O, n or N.
// Returns 'O' or 'N'; empty as read_number.
[[nodiscard]] std::optional<char> ask_yes_no(console& con, std::string_view question);
