// Running the real program with a pipe, a file, a path or nothing as its standard streams.
#include "run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string_view>

extern char** environ;

namespace {

// Generous, for sanitizer builds and emulators; a correct run takes milliseconds.
constexpr std::chrono::seconds time_limit{30};
// Far more than any dialogue writes; a program that loops on a message reaches it fast.
constexpr std::size_t output_limit = 4U << 20U;

void check(bool ok, std::string_view what)
{
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

struct pipe_ends {
    int read = -1;
    int write = -1;
};

pipe_ends make_pipe()
{
    int ends[2];
    check(pipe2(ends, O_CLOEXEC) == 0, "pipe");
    return {ends[0], ends[1]};
}

void close_fd(int& fd)
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

std::size_t input_size(const program_run& run)
{
    return run.long_line_before == 0 ? run.input.size()
                                     : run.long_line_before + 1 + run.input.size();
}

// The bytes of the whole input that start at `offset`, as many as come handy.
std::string_view input_from_offset(const program_run& run, std::size_t offset)
{
    static const std::string letters(1U << 16U, 'a');
    if (offset < run.long_line_before) {
        return std::string_view(letters).substr(
            0, std::min(letters.size(), run.long_line_before - offset));
    }
    if (run.long_line_before != 0) {
        if (offset == run.long_line_before) {
            return "\n";
        }
        offset -= run.long_line_before + 1;
    }
    return std::string_view(run.input).substr(offset);
}

// A regular file holding the input, already unlinked so that nothing is left behind.
int input_file(const program_run& run)
{
    char name[] = "/tmp/aire-rectangle-input-XXXXXX";
    const int fd = mkostemp(name, O_CLOEXEC);
    check(fd >= 0, "mkostemp");
    unlink(name);
    std::size_t done = 0;
    while (done < input_size(run)) {
        const std::string_view piece = input_from_offset(run, done);
        const ssize_t n = write(fd, piece.data(), piece.size());
        check(n > 0, "write input file");
        done += static_cast<std::size_t>(n);
    }
    check(lseek(fd, 0, SEEK_SET) == 0, "lseek");
    return fd;
}

// Reads all that the pipe holds now; closes it at its end.
void drain(int& fd, std::string& sink)
{
    char chunk[65536];
    for (;;) {
        const ssize_t n = read(fd, chunk, sizeof chunk);
        if (n > 0) {
            sink.append(chunk, static_cast<std::size_t>(n));
        } else {
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                close_fd(fd);
            }
            return;
        }
    }
}

int status_of(int wait_status)
{
    if (WIFEXITED(wait_status)) {
        return WEXITSTATUS(wait_status);
    }
    return 128 + WTERMSIG(wait_status);
}

} // namespace

program_result run_program(const program_run& run)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);

    pipe_ends in_pipe;
    int in_file = -1;
    switch (run.stdin_kind) {
    case input_from::pipe:
        in_pipe = make_pipe();
        posix_spawn_file_actions_adddup2(&actions, in_pipe.read, STDIN_FILENO);
        break;
    case input_from::file:
        in_file = input_file(run);
        posix_spawn_file_actions_adddup2(&actions, in_file, STDIN_FILENO);
        break;
    case input_from::path:
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, run.stdin_path.c_str(), O_RDONLY,
                                         0);
        break;
    case input_from::closed:
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
        break;
    }

    pipe_ends out_pipe;
    switch (run.stdout_kind) {
    case output_to::pipe:
        out_pipe = make_pipe();
        posix_spawn_file_actions_adddup2(&actions, out_pipe.write, STDOUT_FILENO);
        break;
    case output_to::path:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, run.stdout_path.c_str(), O_WRONLY,
                                         0);
        break;
    case output_to::closed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        break;
    }
    pipe_ends err_pipe = make_pipe();
    posix_spawn_file_actions_adddup2(&actions, err_pipe.write, STDERR_FILENO);

    std::vector<char*> argv;
    for (const std::string& word : run.command) {
        argv.push_back(const_cast<char*>(word.c_str()));
    }
    argv.push_back(nullptr);

    // The runner ignores SIGPIPE for its own writes; the program gets the default back.
    signal(SIGPIPE, SIG_IGN);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    close_fd(in_pipe.read);
    close_fd(in_file);
    close_fd(out_pipe.write);
    close_fd(err_pipe.write);
    if (spawned != 0) {
        errno = spawned;
        check(false, "posix_spawn " + run.command.front());
    }

    // The input is fed while the output is read, so that neither side can block the other.
    program_result result;
    std::size_t fed = 0;
    if (in_pipe.write >= 0) {
        fcntl(in_pipe.write, F_SETFL, O_NONBLOCK);
        if (input_size(run) == 0) {
            close_fd(in_pipe.write);
        }
    }
    fcntl(out_pipe.read, F_SETFL, O_NONBLOCK);
    fcntl(err_pipe.read, F_SETFL, O_NONBLOCK);
    std::string* sinks[2] = {&result.out, &result.err};
    int* sources[2] = {&out_pipe.read, &err_pipe.read};
    const auto deadline = std::chrono::steady_clock::now() + time_limit;
    int wait_status = 0;
    rusage usage{};
    // The run ends when the program does, not when its output pipes close: processes it
    // leaves behind (Wine's services, say) may hold them open long after.
    bool exited = false;
    while (!exited) {
        if (std::chrono::steady_clock::now() > deadline ||
            result.out.size() + result.err.size() > output_limit) {
            result.stopped = true;
            kill(pid, SIGKILL);
            check(wait4(pid, &wait_status, 0, &usage) == pid, "wait4");
            break;
        }
        pollfd watched[3] = {
            {out_pipe.read, POLLIN, 0}, {err_pipe.read, POLLIN, 0}, {in_pipe.write, POLLOUT, 0}};
        if (poll(watched, 3, 20) < 0) {
            check(errno == EINTR, "poll");
            continue;
        }
        // Checked before the reads, so that all the program wrote before it ended is read.
        const pid_t ended = wait4(pid, &wait_status, WNOHANG, &usage);
        check(ended >= 0, "wait4");
        exited = ended == pid;
        for (int i = 0; i < 2; ++i) {
            if (*sources[i] >= 0 && (watched[i].revents != 0 || exited)) {
                drain(*sources[i], *sinks[i]);
            }
        }
        if (watched[2].revents != 0) {
            const std::string_view piece = input_from_offset(run, fed);
            const ssize_t n = write(in_pipe.write, piece.data(), piece.size());
            if (n > 0) {
                fed += static_cast<std::size_t>(n);
            }
            // A program that stopped reading early closes the pipe: the rest is not wanted.
            if ((n < 0 && errno != EAGAIN) || fed == input_size(run)) {
                close_fd(in_pipe.write);
            }
        }
    }
    close_fd(in_pipe.write);
    close_fd(out_pipe.read);
    close_fd(err_pipe.read);
    result.status = status_of(wait_status);
    result.peak_memory_kib = usage.ru_maxrss;
    return result;
}
