// The Windows console as the program leaves it, seen through the console API from a process that
// shares the console: cleared, the dialogue from the top left, shown in code page 1252 while it
// runs, and the code page from before put back once the program has ended.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <string_view>
#include <thread>

#include "expected_texts.hpp"
#include "time_limit.hpp"

namespace {

constexpr UINT code_page_before = 850; // the usual one of a Western European console
constexpr UINT code_page_of_the_texts = 1252;
const auto time_limit_ms =
    static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(time_limit).count());

// Every cell of the console's screen buffer, row after row.
std::wstring console_cells(HANDLE console)
{
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    if (GetConsoleScreenBufferInfo(console, &screen) == 0) {
        return L"";
    }
    std::wstring cells(static_cast<std::size_t>(screen.dwSize.X) *
                           static_cast<std::size_t>(screen.dwSize.Y),
                       L' ');
    DWORD read = 0;
    ReadConsoleOutputCharacterW(console, cells.data(), static_cast<DWORD>(cells.size()),
                                COORD{0, 0}, &read);
    cells.resize(read);
    return cells;
}

// The cells of a screen buffer as wide as the console's that shows only `text`, from its top
// left corner.
std::wstring cells_showing(HANDLE console, std::wstring_view text)
{
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    GetConsoleScreenBufferInfo(console, &screen);
    const auto width = static_cast<std::size_t>(screen.dwSize.X);
    std::wstring cells(width * static_cast<std::size_t>(screen.dwSize.Y), L' ');
    std::size_t at = 0;
    for (const wchar_t character : text) {
        if (character == L'\n') {
            at += width - at % width;
        } else if (at < cells.size()) {
            cells[at++] = character;
        }
    }
    return cells;
}

// Waits until the console shows `text` somewhere, or the time is up.
bool wait_for(HANDLE console, std::wstring_view text)
{
    const auto until = std::chrono::steady_clock::now() + time_limit;
    while (console_cells(console).find(text) == std::wstring::npos) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

bool type(HANDLE input, std::string_view keys)
{
    DWORD written = 0;
    return WriteFile(input, keys.data(), static_cast<DWORD>(keys.size()), &written, nullptr) != 0 &&
           written == keys.size();
}

TEST(windows_console, is_cleared_and_shows_the_texts_in_code_page_1252_for_the_run)
{
    const HANDLE console = GetStdHandle(STD_OUTPUT_HANDLE);
    DWORD mode = 0;
    ASSERT_NE(GetConsoleMode(console, &mode), 0U) << "no console: run this test in a terminal";

    // Text already on the console, as a shell leaves it, and a code page other than 1252.
    std::fflush(stdout);
    for (int line = 0; line < 5; ++line) {
        const std::string_view earlier = "C:\\> texte d'avant\r\n";
        DWORD written = 0;
        WriteConsoleA(console, earlier.data(), static_cast<DWORD>(earlier.size()), &written,
                      nullptr);
    }
    ASSERT_NE(SetConsoleOutputCP(code_page_before), 0);

    // The program shares this console for its output; its input comes through a pipe.
    SECURITY_ATTRIBUTES inherited{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    HANDLE input_read = nullptr;
    HANDLE input_write = nullptr;
    ASSERT_NE(CreatePipe(&input_read, &input_write, &inherited, 0), 0);
    SetHandleInformation(input_write, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOA startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = input_read;
    startup.hStdOutput = console;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION program{};
    std::string command = "aire-rectangle.exe"; // from the working folder the test is given
    ASSERT_NE(CreateProcessA(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                             &startup, &program),
              0)
        << "cannot start " << command << ": error " << GetLastError();
    CloseHandle(input_read);

    EXPECT_TRUE(type(input_write, "abc\n2\n3\n"));
    using namespace expected;
    const std::wstring question = as_wide(repeat_question);
    EXPECT_TRUE(wait_for(console, question));
    EXPECT_EQ(GetConsoleOutputCP(), code_page_of_the_texts);
    // Read through the console's own conversion: the é is only an é in code page 1252.
    EXPECT_EQ(console_cells(console),
              cells_showing(console, as_wide(std::string(base_prompt) + line(not_a_number) +
                                             std::string(base_prompt) + std::string(height_prompt) +
                                             result("6") + std::string(repeat_question))));

    EXPECT_TRUE(type(input_write, "n\n"));
    CloseHandle(input_write);
    ASSERT_EQ(WaitForSingleObject(program.hProcess, time_limit_ms), WAIT_OBJECT_0);
    DWORD status = 0;
    GetExitCodeProcess(program.hProcess, &status);
    CloseHandle(program.hThread);
    CloseHandle(program.hProcess);
    EXPECT_EQ(status, 1U);
    EXPECT_EQ(GetConsoleOutputCP(), code_page_before);
}

} // namespace
