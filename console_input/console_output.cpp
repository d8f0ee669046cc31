// Writing the program's own texts in the encoding the console shows.
#include "console_output.hpp"

#include <ostream>

void write_encoded(std::ostream& out, text_encoding encoding, std::string_view text)
{
    if (encoding == text_encoding::windows_1252) {
        out << text;
        return;
    }
    // The texts use only the Latin-1 letters of Windows-1252, whose code equals their Unicode
    // code point, so each byte above ASCII becomes its two-byte UTF-8 form.
    for (const char byte : text) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x80U) {
            out.put(byte);
        } else {
            out.put(static_cast<char>(0xC0U | (code >> 6U)));
            out.put(static_cast<char>(0x80U | (code & 0x3FU)));
        }
    }
}

void write_text(console& con, std::string_view text)
{
    write_encoded(con.out, con.encoding, text);
}

bool show_prompt(console& con, std::string_view prompt)
{
    write_text(con, prompt);
    con.out.flush();
    return static_cast<bool>(con.out);
}

bool write_line(console& con, std::string_view text)
{
    write_text(con, text);
    con.out << '\n';
    return static_cast<bool>(con.out);
}
