// Dialogues at a real terminal: a pseudo-terminal that echoes the typing, as a person sees it,
// compared byte for byte.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "expected_texts.hpp"
#include "program_under_test.hpp"
#include "pseudo_terminal.hpp"
#include "typed_session.hpp"

namespace {

using expected::on_a_terminal;

const std::string clear_screen(expected::clear_screen);
const std::string base = on_a_terminal(expected::base_prompt);
const std::string height = on_a_terminal(expected::height_prompt);
const std::string question = on_a_terminal(expected::repeat_question);

// One exchange: wait until the screen ends with what the program is expected to show, then type.
struct exchange {
    std::string shown;
    std::string typed;
};

struct session {
    std::string screen; // everything the terminal showed, the echo of the typing included
    int status = -1;
    bool complete = true; // every expected text appeared in time
};

// True once what the terminal showed after position `from` ends with the expected text.
// Counting only from the last typing keeps a prompt that was already there from passing for
// the one that the typing is to bring.
bool ends_with_after(const std::string& screen, std::size_t from, const std::string& expected)
{
    return screen.size() >= from + expected.size() &&
           screen.compare(screen.size() - expected.size(), expected.size(), expected) == 0;
}

// Runs the program on a new terminal, with the variables given, typing each answer once its
// prompt is shown, and collects the whole screen until the program ends.
session converse(const std::vector<exchange>& exchanges,
                 const std::vector<std::pair<std::string, std::string>>& environment = {})
{
    session result;
    program_on_terminal run;
    run.on_output = [&result](std::string_view shown) {
        result.screen += shown;
    };
    if (!start_on_terminal(run, program_under_test(), terminal_size{}, environment)) {
        result.complete = false;
        return result;
    }
    std::size_t typed_at = 0;
    for (const exchange& step : exchanges) {
        if (!read_until(run, [&] {
                return ends_with_after(result.screen, typed_at, step.shown);
            })) {
            result.complete = false;
            break;
        }
        typed_at = result.screen.size();
        result.complete = type_keys(run, step.typed) && result.complete;
    }
    // Everything the program writes, until it closes the terminal.
    if (result.complete && !read_until(run, [&run] {
            return run.gone;
        })) {
        result.complete = false;
    }
    result.status = result.complete ? wait_for_exit(run) : kill_program(run);
    return result;
}

// The exchanges of a session: what the program shows since the last typing, then the answer.
std::vector<exchange> exchanges_of(const std::vector<session_line>& lines)
{
    std::vector<exchange> exchanges;
    std::string shown = clear_screen;
    for (const session_line& each : lines) {
        if (!each.answered) {
            shown += on_a_terminal(expected::line(each.shown));
            continue;
        }
        exchanges.push_back({shown + on_a_terminal(each.shown), each.typed + "\r"});
        shown.clear();
    }
    return exchanges;
}

// Every kind of answer: wrong ones, leftovers on a line, Enter alone, oui and non.
TEST(terminal, a_whole_dialogue_as_typed)
{
    const std::vector<session_line> lines = every_kind_of_answer();
    const session got = converse(exchanges_of(lines));
    EXPECT_TRUE(got.complete) << "the program stopped answering; the screen shows:\n" << got.screen;
    EXPECT_EQ(got.screen, as_a_terminal_shows_it(lines));
    EXPECT_EQ(got.status, 1);
}

// The screen is cleared at start unless the terminal says that it cannot be (TERM=dumb, as in
// Emacs' shell), where the sequence would stand as text before the first prompt.
TEST(terminal, cleared_at_start_unless_the_terminal_cannot_clear)
{
    struct terminal_kind {
        std::string term;
        std::string start; // what the terminal shows before the base prompt
    };
    const std::vector<terminal_kind> kinds = {
        {"xterm-256color", clear_screen}, {"linux", clear_screen}, {"dumb", ""}};
    for (const terminal_kind& kind : kinds) {
        SCOPED_TRACE("TERM=" + kind.term);
        const session got = converse({{base, "\x04"}}, {{"TERM", kind.term}});
        EXPECT_TRUE(got.complete) << "the screen shows:\n" << got.screen;
        EXPECT_EQ(got.screen, kind.start + base + "\r\n");
        EXPECT_EQ(got.status, 2);
    }
}

// Ctrl-D at a prompt ends the dialogue: one line end, so the shell's prompt starts a new line.
TEST(terminal, ctrl_d_ends_with_status_2)
{
    for (const std::string& at : {base, height, question}) {
        SCOPED_TRACE(at);
        std::vector<exchange> steps;
        std::string screen = clear_screen + base;
        if (at != base) {
            steps.push_back({clear_screen + base, "4\r"});
            screen += "4\r\n" + height;
        }
        if (at == question) {
            steps.push_back({height, "2\r"});
            screen += "2\r\n" + on_a_terminal(expected::result("8")) + question;
        }
        steps.push_back({at, "\x04"});
        const session got = converse(steps);
        EXPECT_TRUE(got.complete) << "the screen shows:\n" << got.screen;
        EXPECT_EQ(got.screen, screen + "\r\n");
        EXPECT_EQ(got.status, 2);
    }
}

// Characters typed and then the end of input (Ctrl-D twice: the first sends the characters, the
// second ends the input) end the dialogue at once, as a pipe that holds the same characters with
// no line end after them does: the end of input is final, the terminal is not read again.
TEST(terminal, ctrl_d_after_typed_characters_ends_with_status_2)
{
    const std::string typed_4 = "4\r\n";
    const std::string typed_2 = "2\r\n";
    const std::string after_2_and_4 = clear_screen + base + typed_4 + height + typed_2 +
                                      on_a_terminal(expected::result("8")) + question;
    struct at_prompt {
        std::string name;
        std::vector<exchange> steps;
        std::string screen; // without the line end that the end of input brings
    };
    const std::vector<at_prompt> prompts = {
        {"base", {{clear_screen + base, "7\x04\x04"}}, clear_screen + base + "7"},
        // The height is complete at the end of input: the result follows it on its line.
        {"height",
         {{clear_screen + base, "4\r"}, {height, "3\x04\x04"}},
         clear_screen + base + typed_4 + height + "3" + on_a_terminal(expected::result("12"))},
        {"question",
         {{clear_screen + base, "4\r"}, {height, "2\r"}, {question, "o\x04\x04"}},
         after_2_and_4 + "o"},
    };
    for (const at_prompt& at : prompts) {
        SCOPED_TRACE(at.name);
        const session got = converse(at.steps);
        EXPECT_TRUE(got.complete) << "the screen shows:\n" << got.screen;
        EXPECT_EQ(got.screen, at.screen + "\r\n");
        EXPECT_EQ(got.status, 2);
    }
}

// A single Ctrl-D after characters only sends them: the line stays open, and Enter ends it.
TEST(terminal, one_ctrl_d_after_typed_characters_leaves_the_line_open)
{
    const session got = converse(
        {{clear_screen + base, "2\x04"}, {"2", "5\r"}, {height, "4\r"}, {question, "n\r"}});
    EXPECT_TRUE(got.complete) << "the screen shows:\n" << got.screen;
    EXPECT_EQ(got.screen, clear_screen + base + "25\r\n" + height + "4\r\n" +
                              on_a_terminal(expected::result("100")) + question + "n\r\n");
    EXPECT_EQ(got.status, 1);
}

} // namespace
