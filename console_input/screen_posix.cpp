// Readying a POSIX terminal for the dialogue.
#include <unistd.h>

#include <cstdlib>
#include <ostream>
#include <string_view>

#include "console_input.hpp"

namespace {

// A terminal that cannot move its cursor says so by TERM=dumb (Emacs' shell, an editor's output
// pane): it would show the clear sequence as text.
bool terminal_can_clear()
{
    const char* const terminal = std::getenv("TERM");
    return terminal == nullptr || std::string_view(terminal) != "dumb";
}

} // namespace

text_encoding prepare_screen(std::ostream& out)
{
    if (isatty(STDOUT_FILENO) == 0) {
        return text_encoding::windows_1252;
    }
    if (terminal_can_clear()) {
        // What clear(1) writes: cursor home, erase the screen, erase the scrollback.
        out << "\x1b[H\x1b[2J\x1b[3J";
    }
    return text_encoding::utf8;
}

text_encoding error_output_encoding()
{
    return isatty(STDERR_FILENO) == 0 ? text_encoding::windows_1252 : text_encoding::utf8;
}
