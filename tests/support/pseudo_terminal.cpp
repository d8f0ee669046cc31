// Running the program on a pseudo-terminal and reading what it shows there, to a deadline.
#include "pseudo_terminal.hpp"

#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <thread>

#include "run_program.hpp"
#include "time_limit.hpp"

namespace {

using clock_type = std::chrono::steady_clock;

// Waits up to `most` for output and hands what comes to on_output; notes when the program has
// closed the terminal.
void read_some(program_on_terminal& run, std::chrono::milliseconds most)
{
    if (run.gone) {
        std::this_thread::sleep_for(most);
        return;
    }
    pollfd watched{run.pty, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(most.count())) <= 0) {
        return;
    }
    std::array<char, 4096> chunk{};
    const ssize_t n = read(run.pty, chunk.data(), chunk.size());
    if (n <= 0) {
        run.gone = true; // Linux says EIO once the last writer has closed
        return;
    }
    if (run.on_output) {
        run.on_output(std::string_view(chunk.data(), static_cast<std::size_t>(n)));
    }
}

// A short wait, so that the caller's condition is asked again soon.
std::chrono::milliseconds until_next_look(clock_type::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - clock_type::now());
    return std::clamp(left, std::chrono::milliseconds(0), std::chrono::milliseconds(20));
}

} // namespace

program_on_terminal::~program_on_terminal()
{
    if (pid > 0) {
        static_cast<void>(kill_program(*this));
    }
    if (pty >= 0) {
        close(pty);
    }
}

bool start_on_terminal(program_on_terminal& run, const std::vector<std::string>& command,
                       terminal_size size,
                       const std::vector<std::pair<std::string, std::string>>& environment)
{
    winsize window{};
    window.ws_row = size.rows;
    window.ws_col = size.columns;
    run.pid = forkpty(&run.pty, nullptr, nullptr, &window);
    if (run.pid == 0) {
        // The modes of a new terminal, but for the suspend character.
        termios modes{};
        if (tcgetattr(STDIN_FILENO, &modes) == 0) {
            modes.c_cc[VSUSP] = _POSIX_VDISABLE;
            tcsetattr(STDIN_FILENO, TCSANOW, &modes);
        }
        for (const auto& [name, value] : environment) {
            setenv(name.c_str(), value.c_str(), 1);
        }
        std::vector<char*> argv = argument_vector(command);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    return run.pid > 0;
}

bool type_keys(program_on_terminal& run, std::string_view keys)
{
    return write(run.pty, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

bool read_until(program_on_terminal& run, const std::function<bool()>& done)
{
    const auto deadline = clock_type::now() + time_limit;
    while (!done()) {
        if (run.gone || clock_type::now() >= deadline) {
            return false;
        }
        read_some(run, until_next_look(deadline));
    }
    return true;
}

int wait_for_exit(program_on_terminal& run)
{
    const auto deadline = clock_type::now() + time_limit;
    int wait_status = 0;
    while (waitpid(run.pid, &wait_status, WNOHANG) == 0) {
        if (clock_type::now() >= deadline) {
            return kill_program(run);
        }
        read_some(run, until_next_look(deadline));
    }
    run.pid = -1;
    return exit_status_of(wait_status);
}

int kill_program(program_on_terminal& run)
{
    int wait_status = 0;
    kill(run.pid, SIGKILL);
    waitpid(run.pid, &wait_status, 0);
    run.pid = -1;
    return exit_status_of(wait_status);
}
