// The program run on a pseudo-terminal, as a person at a terminal runs it: the tests type into
// it and read what the terminal shows, each wait bounded by one time limit, so that a program
// that stops answering fails its test instead of hanging the test run.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct terminal_size {
    unsigned short rows = 24;
    unsigned short columns = 80;
};

// The program and its terminal. Closing it kills the program if it is still running.
struct program_on_terminal {
    program_on_terminal() = default;
    program_on_terminal(const program_on_terminal&) = delete;
    program_on_terminal& operator=(const program_on_terminal&) = delete;
    program_on_terminal(program_on_terminal&&) = delete;
    program_on_terminal& operator=(program_on_terminal&&) = delete;
    ~program_on_terminal();

    // Called with every byte the terminal shows, in order.
    std::function<void(std::string_view)> on_output;
    int pty = -1;      // the terminal's side that the tests read and type into
    pid_t pid = -1;    // the program, until it has been waited for
    bool gone = false; // the program has closed the terminal
};

// Starts the command on a new terminal of the given size, with the variables given added to the
// environment it inherits. The terminal has no suspend character, so that Ctrl-Z reaches the
// program (the Windows end of input) instead of stopping it. Returns false when no terminal or no
// process could be made; a command that cannot be run shows later, as the exit status 127.
[[nodiscard]] bool
start_on_terminal(program_on_terminal& run, const std::vector<std::string>& command,
                  terminal_size size,
                  const std::vector<std::pair<std::string, std::string>>& environment = {});

// Sends the keys as a keyboard does; Enter is a carriage return. Returns false if the terminal
// took fewer than all of them.
[[nodiscard]] bool type_keys(program_on_terminal& run, std::string_view keys);

// Reads what the terminal shows until `done` holds, the program has closed the terminal or the
// time limit has passed; says whether `done` holds.
[[nodiscard]] bool read_until(program_on_terminal& run, const std::function<bool()>& done);

// Reads what the terminal shows until the program has ended, killing it once the time limit has
// passed; returns the status a shell would show.
[[nodiscard]] int wait_for_exit(program_on_terminal& run);

// Kills the program and returns the status a shell would show.
[[nodiscard]] int kill_program(program_on_terminal& run);
