// The screen as a person sees it: the program in a terminal emulator (libvterm) that renders all
// it writes, typed into as a person types, with a shell's text already on the screen.
#include <gtest/gtest.h>
#include <vterm.h>

#include <termios.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "expected_texts.hpp"
#include "program_under_test.hpp"
#include "pseudo_terminal.hpp"
#include "typed_session.hpp"

namespace {

constexpr terminal_size size{24, 80};

// What a shell had left on the screen before the program was started.
const std::string earlier_text = "ancien texte du shell\r\n$ ls\r\nfichier-1  fichier-2\r\n$ ";

using vterm_handle = std::unique_ptr<VTerm, decltype(&vterm_free)>;

// The program on its terminal, and the emulator that renders the terminal's screen.
struct emulated_terminal {
    vterm_handle vt{vterm_new(size.rows, size.columns), &vterm_free};
    program_on_terminal run;
};

// The emulator's answers to what the program asks of the terminal (the cursor position, say)
// go back to the program, as a real terminal's would.
void answer_program(const char* bytes, std::size_t length, void* user)
{
    const int pty = *static_cast<int*>(user);
    const ssize_t written = write(pty, bytes, length);
    static_cast<void>(written);
}

[[nodiscard]] bool start(emulated_terminal& term)
{
    vterm_set_utf8(term.vt.get(), 1);
    vterm_screen_reset(vterm_obtain_screen(term.vt.get()), 1);
    vterm_input_write(term.vt.get(), earlier_text.data(), earlier_text.size());
    term.run.on_output = [vt = term.vt.get()](std::string_view shown) {
        vterm_input_write(vt, shown.data(), shown.size());
    };
    // The emulator shows UTF-8, and says so, as a terminal does.
    const bool started = start_on_terminal(term.run, program_under_test(), size,
                                           {{"TERM", "xterm"}, {"LC_ALL", "C.UTF-8"}});
    vterm_output_set_callback(term.vt.get(), answer_program, &term.run.pty);
    return started;
}

std::string trimmed(std::string line)
{
    line.erase(line.find_last_not_of(' ') + 1);
    return line;
}

// The rendered screen, a line a row, without the blanks at the end of each row.
std::vector<std::string> screen_rows(const emulated_terminal& term)
{
    VTermScreen* screen = vterm_obtain_screen(term.vt.get());
    std::vector<std::string> lines;
    for (int row = 0; row < size.rows; ++row) {
        std::string line;
        for (int column = 0; column < size.columns; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
            expected::append_utf8(line, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
        }
        lines.push_back(trimmed(line));
    }
    return lines;
}

VTermPos cursor(const emulated_terminal& term)
{
    VTermPos position{};
    vterm_state_get_cursorpos(vterm_obtain_state(term.vt.get()), &position);
    return position;
}

// The screen that the lines make, padded with empty rows.
std::vector<std::string> expected_rows(const std::vector<session_line>& lines)
{
    std::vector<std::string> rows(size.rows);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        rows[i] = trimmed(expected::on_a_terminal(lines[i].shown + lines[i].typed));
    }
    return rows;
}

// True once the program reads the keys as typed. Wine's console takes the terminal over (its own
// echo, no line editing by the terminal) only when the program first reads, a moment after the
// prompt shows; keys typed before that would be echoed and cooked by the terminal itself.
bool ready_for_typing(const emulated_terminal& term)
{
    termios modes{};
    return !program_is_for_windows() || (tcgetattr(term.run.pty, &modes) == 0 &&
                                         (modes.c_lflag & static_cast<tcflag_t>(ECHO)) == 0);
}

bool cursor_is_at(const emulated_terminal& term, VTermPos at)
{
    const VTermPos now = cursor(term);
    return now.row == at.row && now.col == at.col;
}

// Renders until the screen is `rows` with the cursor at `at` and the program ready for
// typing, or the time is up.
bool wait_for_screen(emulated_terminal& term, const std::vector<std::string>& rows, VTermPos at)
{
    return read_until(term.run, [&] {
        return screen_rows(term) == rows && cursor_is_at(term, at) && ready_for_typing(term);
    });
}

// Types each answer once the screen shows all the lines before it and the prompt it answers,
// with the cursor right after that prompt; Enter is the terminal's carriage return.
::testing::AssertionResult type_session(emulated_terminal& term,
                                        const std::vector<session_line>& lines)
{
    std::vector<session_line> so_far;
    for (const session_line& line : lines) {
        if (!line.answered) {
            so_far.push_back(line);
            continue;
        }
        so_far.push_back({line.shown, "", false});
        // The prompt's bytes are one a character: its length is the cursor's column.
        const VTermPos at{static_cast<int>(so_far.size()) - 1, static_cast<int>(line.shown.size())};
        if (!wait_for_screen(term, expected_rows(so_far), at)) {
            return ::testing::AssertionFailure()
                   << "waited in vain for \"" << line.shown << "\" on row " << at.row;
        }
        so_far.back() = line;
        if (!type_keys(term.run, line.typed + "\r")) {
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

// Every kind of answer: wrong ones, leftovers on a line, Enter alone, oui and non. The
// shell's text is gone, the dialogue starts on the top line, and "numérique" shows its é.
TEST(screen, shows_the_whole_dialogue_as_typed)
{
    const std::vector<session_line> session = every_kind_of_answer();
    emulated_terminal term;
    ASSERT_TRUE(start(term));
    EXPECT_TRUE(type_session(term, session));
    const int status = wait_for_exit(term.run);
    // What the program wrote last may still be on its way to the screen.
    const std::vector<std::string> rows = expected_rows(session);
    static_cast<void>(read_until(term.run, [&] {
        return screen_rows(term) == rows;
    }));
    EXPECT_EQ(rows_as_text(screen_rows(term)), rows_as_text(rows));
    EXPECT_EQ(status, 1);
}

// The end of input typed at the first prompt: the program ends with status 2, and the cursor
// is at the start of a line of its own, where the shell's prompt will come. On Windows the keys
// are Ctrl-Z then Enter: the console shows ^Z, and its Enter already starts a new line, so the
// program's line end leaves an empty one, as at a Windows console.
TEST(screen, end_of_input_from_the_keyboard_ends_on_a_new_line)
{
    const bool windows = program_is_for_windows();
    const std::string end_of_input = windows ? "\x1a\r" : "\x04";
    const std::vector<session_line> first_prompt = {
        {std::string(expected::base_prompt), "", false}};
    const std::vector<session_line> at_the_end = {
        {std::string(expected::base_prompt), windows ? "^Z" : "", false}};
    const VTermPos end_position{windows ? 2 : 1, 0};
    emulated_terminal term;
    ASSERT_TRUE(start(term));
    EXPECT_TRUE(wait_for_screen(term, expected_rows(first_prompt),
                                VTermPos{0, static_cast<int>(expected::base_prompt.size())}));
    ASSERT_TRUE(type_keys(term.run, end_of_input));
    const int status = wait_for_exit(term.run);
    EXPECT_EQ(status, 2);
    EXPECT_TRUE(read_until(term.run,
                           [&] {
                               return cursor_is_at(term, end_position);
                           }))
        << "the cursor is at row " << cursor(term).row << ", column " << cursor(term).col;
    EXPECT_EQ(rows_as_text(screen_rows(term)), rows_as_text(expected_rows(at_the_end)));
}

} // namespace
