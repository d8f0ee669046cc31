// Dialogues at a real terminal: a pseudo-terminal that echoes the typing, as a person sees it.
#include <gtest/gtest.h>

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <string>
#include <vector>

#include "run_program.hpp"

namespace {

const std::string clear_screen = "\x1b[H\x1b[2J\x1b[3J";
const std::string base = "Entrez la base du rectangle : ";
const std::string height = "Entrez la hauteur du rectangle : ";
const std::string question = "Voulez-vous refaire un calcul?(O/N)";
// A terminal shows UTF-8: the é arrives as C3 A9.
const std::string not_a_number = "Veuiller inscrire une valeur num\xC3\xA9rique.\r\n";
const std::string not_positive = "vous devez entrer une valeur positif et non nulle \r\n";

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

using deadline = std::chrono::steady_clock::time_point;

deadline in_a_while()
{
    return std::chrono::steady_clock::now() + std::chrono::seconds(20);
}

enum class reading { more, program_gone, timed_out };

// Adds what the terminal shows next to the screen.
reading read_more(int terminal, std::string& screen, deadline until)
{
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    pollfd watched{terminal, POLLIN, 0};
    if (left.count() <= 0 || poll(&watched, 1, static_cast<int>(left.count())) <= 0) {
        return reading::timed_out;
    }
    std::array<char, 4096> chunk{};
    const ssize_t n = read(terminal, chunk.data(), chunk.size());
    if (n <= 0) {
        return reading::program_gone; // Linux says EIO once the last writer has closed
    }
    screen.append(chunk.data(), static_cast<std::size_t>(n));
    return reading::more;
}

// Reads until what the terminal showed after position `from` ends with the expected text.
// Counting only from the last typing keeps a prompt that was already there from passing for
// the one that the typing is to bring.
bool wait_for(int terminal, std::string& screen, std::size_t from, const std::string& expected)
{
    const deadline until = in_a_while();
    while (screen.size() < from + expected.size() ||
           screen.compare(screen.size() - expected.size(), expected.size(), expected) != 0) {
        if (read_more(terminal, screen, until) != reading::more) {
            return false;
        }
    }
    return true;
}

// Reads until the program has gone.
bool read_to_end(int terminal, std::string& screen)
{
    const deadline until = in_a_while();
    reading last = reading::more;
    while (last == reading::more) {
        last = read_more(terminal, screen, until);
    }
    return last == reading::program_gone;
}

// Runs the program on a new terminal, typing each answer once its prompt is shown, and
// collects the whole screen until the program ends.
session converse(const std::vector<exchange>& exchanges)
{
    session result;
    int terminal = -1;
    const pid_t pid = forkpty(&terminal, nullptr, nullptr, nullptr);
    if (pid == 0) {
        std::vector<char*> argv = argument_vector(program_under_test());
        execvp(argv[0], argv.data());
        _exit(127);
    }
    if (pid < 0) {
        result.complete = false;
        return result;
    }
    std::size_t typed_at = 0;
    for (const exchange& step : exchanges) {
        if (!wait_for(terminal, result.screen, typed_at, step.shown)) {
            result.complete = false;
            break;
        }
        typed_at = result.screen.size();
        const ssize_t n = write(terminal, step.typed.data(), step.typed.size());
        result.complete = result.complete && n == static_cast<ssize_t>(step.typed.size());
    }
    if (result.complete && !read_to_end(terminal, result.screen)) {
        result.complete = false;
    }
    if (!result.complete) {
        kill(pid, SIGKILL);
    }
    int wait_status = 0;
    waitpid(pid, &wait_status, 0);
    close(terminal);
    result.status = exit_status_of(wait_status);
    return result;
}

// The person of the README: wrong answers, leftovers on a line, Enter alone, oui and non.
TEST(terminal, a_whole_dialogue_as_typed)
{
    const session got = converse({
        {clear_screen + base, "abc\n"},
        {not_a_number + base, "-2\n"},
        {not_positive + base, "12abc\n"},
        {height, "5 6\n"},
        {question, "\n"},
        {question, "oui\n"},
        {base, "2\n"},
        {height, "3\n"},
        {question, "non\n"},
    });
    EXPECT_TRUE(got.complete) << "the program stopped answering; the screen shows:\n" << got.screen;
    EXPECT_EQ(got.screen, clear_screen + base + "abc\r\n" + not_a_number + base + "-2\r\n" +
                              not_positive + base + "12abc\r\n" + height + "5 6\r\n" +
                              "L'aire du rectangle est de: 60\r\n\r\n" + question + "\r\n" +
                              question + "oui\r\n" + base + "2\r\n" + height + "3\r\n" +
                              "L'aire du rectangle est de: 6\r\n\r\n" + question + "non\r\n");
    EXPECT_EQ(got.status, 1);
}

// Ctrl-D at a prompt ends the dialogue: one line end, so the shell's prompt starts a new line.
TEST(terminal, ctrl_d_ends_with_status_2)
{
    for (const std::string& at : {base, height, question}) {
        SCOPED_TRACE(at);
        std::vector<exchange> steps;
        std::string expected = clear_screen + base;
        if (at != base) {
            steps.push_back({clear_screen + base, "4\n"});
            expected += "4\r\n" + height;
        }
        if (at == question) {
            steps.push_back({height, "2\n"});
            expected += "2\r\nL'aire du rectangle est de: 8\r\n\r\n" + question;
        }
        steps.push_back({at, "\x04"});
        const session got = converse(steps);
        EXPECT_TRUE(got.complete) << "the screen shows:\n" << got.screen;
        EXPECT_EQ(got.screen, expected + "\r\n");
        EXPECT_EQ(got.status, 2);
    }
}

} // namespace
