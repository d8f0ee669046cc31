// The program's texts as the tests expect them, written here once and independently of the
// program's own sources, in the Windows-1252 bytes the program writes to a pipe or a file.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace expected {

inline constexpr std::string_view base_prompt = "Entrez la base du rectangle : ";
inline constexpr std::string_view height_prompt = "Entrez la hauteur du rectangle : ";
inline constexpr std::string_view repeat_question = "Voulez-vous refaire un calcul?(O/N)";
inline constexpr std::string_view result_label = "L'aire du rectangle est de: ";
inline constexpr std::string_view not_a_number = "Veuiller inscrire une valeur num\xE9rique.";
inline constexpr std::string_view not_positive =
    "vous devez entrer une valeur positif et non nulle ";
// The lines the program writes on standard error, one at most.
inline constexpr std::string_view output_error = "aire-rectangle : erreur sur la sortie standard";
inline constexpr std::string_view input_error = "aire-rectangle : erreur sur l'entr\xE9"
                                                "e standard";
// What a POSIX terminal is sent first: cursor home, erase the screen, erase the scrollback.
inline constexpr std::string_view clear_screen = "\x1b[H\x1b[2J\x1b[3J";

// The text on a line of its own.
inline std::string line(std::string_view text)
{
    return std::string(text) + '\n';
}

// The result line and the empty line under it.
inline std::string result(std::string_view area)
{
    return line(std::string(result_label) + std::string(area)) + '\n';
}

// Adds the character's UTF-8 form, for code points below U+10000.
inline void append_utf8(std::string& text, std::uint32_t code)
{
    if (code < 0x80U) {
        text += static_cast<char>(code);
    } else if (code < 0x800U) {
        text += static_cast<char>(0xC0U | (code >> 6U));
        text += static_cast<char>(0x80U | (code & 0x3FU));
    } else {
        text += static_cast<char>(0xE0U | (code >> 12U));
        text += static_cast<char>(0x80U | ((code >> 6U) & 0x3FU));
        text += static_cast<char>(0x80U | (code & 0x3FU));
    }
}

// The text as a POSIX terminal receives it: the program writes its texts in UTF-8 there (their
// only letter beyond ASCII is Latin-1, whose code is its code point), and the terminal turns
// each line end into CR LF.
inline std::string on_a_terminal(std::string_view text)
{
    std::string shown;
    for (const char byte : text) {
        if (byte == '\n') {
            shown += "\r\n";
        } else {
            append_utf8(shown, static_cast<unsigned char>(byte));
        }
    }
    return shown;
}

// The text as UTF-16, as the Windows console API reads it back in code page 1252 (the é is the
// one letter beyond ASCII, and its code is the same in both).
inline std::wstring as_wide(std::string_view text)
{
    std::wstring wide;
    for (const char byte : text) {
        wide += static_cast<wchar_t>(static_cast<unsigned char>(byte));
    }
    return wide;
}

} // namespace expected
