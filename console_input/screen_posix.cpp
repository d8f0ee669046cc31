// Readying a POSIX terminal for the dialogue.
#include <unistd.h>

#include <ostream>

#include "console_input.hpp"

text_encoding prepare_screen(std::ostream& out)
{
    if (isatty(STDOUT_FILENO) == 0) {
        return text_encoding::windows_1252;
    }
    // What clear(1) writes: cursor home, erase the screen, erase the scrollback.
    out << "\x1b[H\x1b[2J\x1b[3J";
    return text_encoding::utf8;
}

text_encoding error_output_encoding()
{
    return isatty(STDERR_FILENO) == 0 ? text_encoding::windows_1252 : text_encoding::utf8;
}
