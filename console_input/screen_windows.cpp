// Readying a Windows console for the dialogue.
#include <windows.h>

#include <cstdlib>
#include <ostream>

#include "console_input.hpp"

namespace {

constexpr UINT western_european_code_page = 1252;

// The console belongs to the shell that started the program, so its code page is put back at
// exit; an atexit handler takes no argument, hence this one variable.
UINT code_page_before_run = 0;

void put_back_code_page()
{
    SetConsoleOutputCP(code_page_before_run);
}

void clear_console(HANDLE output)
{
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (GetConsoleScreenBufferInfo(output, &screen) == 0) {
        return;
    }
    const COORD origin{0, 0};
    const auto cells = static_cast<DWORD>(screen.dwSize.X) * static_cast<DWORD>(screen.dwSize.Y);
    DWORD written = 0;
    FillConsoleOutputCharacterA(output, ' ', cells, origin, &written);
    FillConsoleOutputAttribute(output, screen.wAttributes, cells, origin, &written);
    SetConsoleCursorPosition(output, origin);
}

} // namespace

text_encoding prepare_screen(std::ostream& out)
{
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    if (output == INVALID_HANDLE_VALUE || output == nullptr || GetConsoleMode(output, &mode) == 0) {
        return text_encoding::windows_1252;
    }
    out.flush();
    clear_console(output);
    code_page_before_run = GetConsoleOutputCP();
    if (code_page_before_run != western_european_code_page &&
        SetConsoleOutputCP(western_european_code_page) != 0) {
        std::atexit(put_back_code_page);
    }
    return text_encoding::windows_1252;
}

text_encoding error_output_encoding()
{
    // A console shows the texts in code page 1252, which prepare_screen sets for the run.
    return text_encoding::windows_1252;
}
