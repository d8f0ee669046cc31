// The screen as a person sees it: the program in a terminal emulator (libvterm) that renders all
// it writes, typed into as a person types, with a shell's text already on the screen.
#include <gtest/gtest.h>
#include <vterm.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "run_program.hpp"

namespace {

constexpr int rows = 24;
constexpr int columns = 80;
// Generous, for a busy machine and for Wine; a correct dialogue answers in milliseconds.
constexpr std::chrono::seconds time_limit{30};

const std::string base = "Entrez la base du rectangle : ";
const std::string height = "Entrez la hauteur du rectangle : ";
const std::string question = "Voulez-vous refaire un calcul?(O/N)";

// What a shell had left on the screen before the program was started.
const std::string earlier_text = "ancien texte du shell\r\n$ ls\r\nfichier-1  fichier-2\r\n$ ";

// One line of the screen: what the program shows on it, then what the person types there, if
// anything (Enter, which ends the typing, is not shown).
struct screen_line {
    std::string shown;
    std::string typed;
    bool answered = false;
};

screen_line answer(const std::string& prompt, const std::string& typed)
{
    return {prompt, typed, true};
}

screen_line shown(const std::string& text)
{
    return {text, "", false};
}

using vterm_handle = std::unique_ptr<VTerm, decltype(&vterm_free)>;

// The program running in a pseudo-terminal, and the emulator that renders the terminal's screen.
struct terminal {
    terminal() = default;
    terminal(const terminal&) = delete;
    terminal& operator=(const terminal&) = delete;
    terminal(terminal&&) = delete;
    terminal& operator=(terminal&&) = delete;
    ~terminal()
    {
        if (pty >= 0) {
            close(pty);
        }
    }

    vterm_handle vt{nullptr, &vterm_free};
    int pty = -1;
    pid_t pid = -1;
    bool gone = false; // the program has closed the terminal
};

// The emulator's answers to what the program asks of the terminal (the cursor position, say)
// go back to the program, as a real terminal's would.
void answer_program(const char* bytes, std::size_t length, void* user)
{
    const int pty = *static_cast<int*>(user);
    const ssize_t written = write(pty, bytes, length);
    static_cast<void>(written);
}

void start(terminal& term, const std::vector<std::string>& command)
{
    term.vt.reset(vterm_new(rows, columns));
    vterm_set_utf8(term.vt.get(), 1);
    VTermScreen* screen = vterm_obtain_screen(term.vt.get());
    vterm_screen_reset(screen, 1);
    const std::string_view before = earlier_text;
    vterm_input_write(term.vt.get(), before.data(), before.size());

    winsize size{};
    size.ws_row = rows;
    size.ws_col = columns;
    term.pid = forkpty(&term.pty, nullptr, nullptr, &size);
    if (term.pid == 0) {
        // The emulator shows UTF-8, and says so, as a terminal does.
        setenv("TERM", "xterm", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        std::vector<char*> argv = argument_vector(command);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    vterm_output_set_callback(term.vt.get(), answer_program, &term.pty);
}

// Renders what the program writes until `until`, or until it closes the terminal.
void render_until(terminal& term, std::chrono::steady_clock::time_point until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd watched{term.pty, POLLIN, 0};
    if (term.gone || left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
        return;
    }
    std::array<char, 4096> chunk{};
    const ssize_t n = read(term.pty, chunk.data(), chunk.size());
    if (n <= 0) {
        term.gone = true; // Linux says EIO once the last writer has closed
        return;
    }
    vterm_input_write(term.vt.get(), chunk.data(), static_cast<std::size_t>(n));
}

void append_utf8(std::string& text, std::uint32_t code)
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

std::string trimmed(std::string line)
{
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The rendered screen, a line a row, without the blanks at the end of each row.
std::vector<std::string> screen_rows(const terminal& term)
{
    VTermScreen* screen = vterm_obtain_screen(term.vt.get());
    std::vector<std::string> lines;
    for (int row = 0; row < rows; ++row) {
        std::string line;
        for (int column = 0; column < columns; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
            append_utf8(line, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
        }
        lines.push_back(trimmed(line));
    }
    return lines;
}

VTermPos cursor(const terminal& term)
{
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(term.vt.get()), &position);
    return position;
}

// The screen that the lines make, padded with empty rows.
std::vector<std::string> expected_rows(const std::vector<screen_line>& lines)
{
    std::vector<std::string> expected(rows);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        expected[i] = trimmed(lines[i].shown + lines[i].typed);
    }
    return expected;
}

// True once the program reads the keys as typed. Wine's console takes the terminal over (its own
// echo, no line editing by the terminal) only when the program first reads, a moment after the
// prompt shows; keys typed before that would be echoed and cooked by the terminal itself.
bool ready_for_typing(const terminal& term)
{
    termios modes{};
    return !program_is_for_windows() ||
           (tcgetattr(term.pty, &modes) == 0 && (modes.c_lflag & static_cast<tcflag_t>(ECHO)) == 0);
}

// Renders what the program writes until `shown` holds, the program has closed the terminal or
// the time is up; says whether `shown` holds.
bool render_until_shown(terminal& term, const std::function<bool()>& shown)
{
    const auto until = std::chrono::steady_clock::now() + time_limit;
    while (!shown()) {
        if (term.gone || std::chrono::steady_clock::now() >= until) {
            return false;
        }
        render_until(term, std::min(until, std::chrono::steady_clock::now() +
                                               std::chrono::milliseconds(20)));
    }
    return true;
}

bool cursor_is_at(const terminal& term, VTermPos at)
{
    const VTermPos now = cursor(term);
    return now.row == at.row && now.col == at.col;
}

// Renders until the screen is `expected` with the cursor at `at` and the program ready for
// typing, or the time is up.
bool wait_for_screen(terminal& term, const std::vector<std::string>& expected, VTermPos at)
{
    return render_until_shown(term, [&] {
        return screen_rows(term) == expected && cursor_is_at(term, at) && ready_for_typing(term);
    });
}

// Renders until the program has ended and returns its status, killing it if the time is up.
int wait_for_end(terminal& term)
{
    const auto until = std::chrono::steady_clock::now() + time_limit;
    int wait_status = 0;
    while (waitpid(term.pid, &wait_status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= until) {
            kill(term.pid, SIGKILL);
            waitpid(term.pid, &wait_status, 0);
            break;
        }
        render_until(term, std::min(until, std::chrono::steady_clock::now() +
                                               std::chrono::milliseconds(20)));
    }
    return exit_status_of(wait_status);
}

// Types each answer once the screen shows all the lines before it and the prompt it answers,
// with the cursor right after that prompt; Enter is the terminal's carriage return.
::testing::AssertionResult type_session(terminal& term, const std::vector<screen_line>& lines)
{
    std::vector<screen_line> so_far;
    for (const screen_line& line : lines) {
        if (!line.answered) {
            so_far.push_back(line);
            continue;
        }
        so_far.push_back(shown(line.shown));
        const VTermPos at{static_cast<int>(so_far.size()) - 1, static_cast<int>(line.shown.size())};
        if (!wait_for_screen(term, expected_rows(so_far), at)) {
            return ::testing::AssertionFailure()
                   << "waited in vain for \"" << line.shown << "\" on row " << at.row;
        }
        so_far.back() = line;
        const std::string keys = line.typed + "\r";
        if (write(term.pty, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) {
            return ::testing::AssertionFailure() << "could not type " << line.typed;
        }
    }
    return ::testing::AssertionSuccess();
}

std::string rows_as_text(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\n";
    }
    return text;
}

// The person of the README: wrong answers, leftovers on a line, Enter alone, oui and non. The
// shell's text is gone, the dialogue starts on the top line, and "numérique" shows its é.
TEST(screen, shows_the_whole_dialogue_as_typed)
{
    const std::vector<screen_line> session = {
        answer(base, "abc"),
        shown("Veuiller inscrire une valeur num\xC3\xA9rique."),
        answer(base, "-2"),
        shown("vous devez entrer une valeur positif et non nulle "),
        answer(base, "12abc"),
        answer(height, "5 6"),
        shown("L'aire du rectangle est de: 60"),
        shown(""),
        answer(question, ""),
        answer(question, "oui"),
        answer(base, "2"),
        answer(height, "3"),
        shown("L'aire du rectangle est de: 6"),
        shown(""),
        answer(question, "non"),
    };
    terminal term;
    start(term, program_under_test());
    EXPECT_TRUE(type_session(term, session));
    const int status = wait_for_end(term);
    // What the program wrote last may still be on its way to the screen.
    const std::vector<std::string> expected = expected_rows(session);
    render_until_shown(term, [&] {
        return screen_rows(term) == expected;
    });
    EXPECT_EQ(rows_as_text(screen_rows(term)), rows_as_text(expected));
    EXPECT_EQ(status, 1);
}

// The end of input typed at the first prompt: the program ends with status 2, and the cursor
// is at the start of the next line, where the shell's prompt will come.
TEST(screen, end_of_input_from_the_keyboard_ends_on_a_new_line)
{
    if (program_is_for_windows()) {
        // The Windows key for it is Ctrl-Z then Enter, but Wine's console hands the program only
        // the Enter: the program goes on waiting for the base, as for an empty line.
        GTEST_SKIP() << "Wine's console does not pass Ctrl-Z on to the program";
    }
    const std::string end_of_input = "\x04"; // Ctrl-D
    terminal term;
    start(term, program_under_test());
    EXPECT_TRUE(wait_for_screen(term, expected_rows({shown(base)}),
                                VTermPos{0, static_cast<int>(base.size())}));
    ASSERT_EQ(write(term.pty, end_of_input.data(), end_of_input.size()),
              static_cast<ssize_t>(end_of_input.size()));
    const int status = wait_for_end(term);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(render_until_shown(term,
                                   [&] {
                                       return cursor_is_at(term, VTermPos{1, 0});
                                   }))
        << "the cursor is at row " << cursor(term).row << ", column " << cursor(term).col;
    EXPECT_EQ(rows_as_text(screen_rows(term)), rows_as_text(expected_rows({shown(base)})));
}

} // namespace
