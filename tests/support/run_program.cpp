// Running the real program with a pipe, a file, a path or nothing as its standard streams.
#include "run_program.hpp"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <string_view>

#include "time_limit.hpp"

namespace {

// Far more than any dialogue writes; a program that loops on a message reaches it fast.
constexpr std::size_t output_limit = 4U << 20U;

void check(bool ok, std::string_view what)
{
    if (!ok) {
        throw std::runtime_error(std::string(what) + ": " + std::strerror(errno));
    }
}

void close_fd(int& fd)
{
    if (fd >= 0) {
        close(fd);
        fd = -1;
    }
}

struct pipe_ends {
    int read = -1;
    int write = -1;
};

pipe_ends make_pipe()
{
    std::array<int, 2> ends{};
    check(pipe2(ends.data(), O_CLOEXEC) == 0, "pipe");
    return {ends[0], ends[1]};
}

std::size_t input_size(const program_run& run)
{
    const long_line& line = run.long_line_before;
    const std::size_t line_size =
        line.count == 0 ? 0 : line.start.size() + line.count + line.end.size();
    return line_size + run.input.size();
}

// The bytes of the whole input that start at `offset`, as many as come handy.
std::string_view input_from_offset(const program_run& run, std::size_t offset)
{
    const long_line& line = run.long_line_before;
    if (line.count != 0) {
        if (offset < line.start.size()) {
            return std::string_view(line.start).substr(offset);
        }
        offset -= line.start.size();
        if (offset < line.count) {
            static std::string chunk;
            if (chunk.empty() || chunk.front() != line.repeated) {
                chunk.assign(1U << 16U, line.repeated);
            }
            return std::string_view(chunk).substr(0, std::min(chunk.size(), line.count - offset));
        }
        offset -= line.count;
        if (offset < line.end.size()) {
            return std::string_view(line.end).substr(offset);
        }
        offset -= line.end.size();
    }
    return std::string_view(run.input).substr(offset);
}

// A regular file holding the input, already unlinked so that nothing is left behind.
int input_file(const program_run& run)
{
    std::string name = "/tmp/aire-rectangle-input-XXXXXX";
    const int fd = mkostemp(name.data(), O_CLOEXEC);
    check(fd >= 0, "mkostemp");
    unlink(name.c_str());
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

// The program as it runs: its process and the runner's ends of its pipes.
struct child {
    pid_t pid = -1;
    int in = -1;  // where the runner feeds the input, when it comes through a pipe
    int out = -1; // standard output, when it is captured
    int err = -1; // standard error, always captured
};

// Makes `fd` the program's descriptor `target`; the runner closes its own copy once the program
// has started.
void hand_to_program(int fd, int target, posix_spawn_file_actions_t& actions,
                     std::vector<int>& program_only)
{
    posix_spawn_file_actions_adddup2(&actions, fd, target);
    program_only.push_back(fd);
}

// Sets the program's standard input up; returns the runner's end of its pipe, if any. The
// descriptors that only the program needs are added to `program_only`.
int plan_input(const program_run& run, posix_spawn_file_actions_t& actions,
               std::vector<int>& program_only)
{
    switch (run.stdin_kind) {
    case input_from::pipe: {
        const pipe_ends ends = make_pipe();
        hand_to_program(ends.read, STDIN_FILENO, actions, program_only);
        return ends.write;
    }
    case input_from::file:
        hand_to_program(input_file(run), STDIN_FILENO, actions, program_only);
        return -1;
    case input_from::path:
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, run.stdin_path.c_str(), O_RDONLY,
                                         0);
        return -1;
    case input_from::closed:
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
        return -1;
    case input_from::broken: {
        // Once its terminal side is closed, a pseudo-terminal's other side fails every read.
        int terminal = -1;
        int device = -1;
        check(openpty(&device, &terminal, nullptr, nullptr, nullptr) == 0, "openpty");
        close_fd(terminal);
        hand_to_program(device, STDIN_FILENO, actions, program_only);
        return -1;
    }
    }
    return -1;
}

// Sets the program's standard output up; returns the runner's end of its pipe, if any.
int plan_output(const program_run& run, posix_spawn_file_actions_t& actions,
                std::vector<int>& program_only)
{
    switch (run.stdout_kind) {
    case output_to::pipe: {
        const pipe_ends ends = make_pipe();
        hand_to_program(ends.write, STDOUT_FILENO, actions, program_only);
        return ends.read;
    }
    case output_to::path:
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, run.stdout_path.c_str(), O_WRONLY,
                                         0);
        return -1;
    case output_to::messages: {
        std::array<int, 2> ends{};
        check(socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends.data()) == 0,
              "socketpair");
        hand_to_program(ends[1], STDOUT_FILENO, actions, program_only);
        return ends[0];
    }
    case output_to::closed:
        posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
        return -1;
    case output_to::reader_gone: {
        pipe_ends ends = make_pipe();
        close_fd(ends.read);
        hand_to_program(ends.write, STDOUT_FILENO, actions, program_only);
        return -1;
    }
    }
    return -1;
}

child start(const program_run& run)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    std::vector<int> program_only;
    child started;
    started.in = plan_input(run, actions, program_only);
    started.out = plan_output(run, actions, program_only);
    const pipe_ends err_pipe = make_pipe();
    hand_to_program(err_pipe.write, STDERR_FILENO, actions, program_only);
    started.err = err_pipe.read;

    // The runner ignores SIGPIPE for its own writes; the program gets the default back.
    check(std::signal(SIGPIPE, SIG_IGN) != SIG_ERR, "signal");
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);

    std::vector<char*> argv = argument_vector(run.command);
    const int spawned =
        posix_spawnp(&started.pid, argv[0], &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    for (int& fd : program_only) {
        close_fd(fd);
    }
    if (spawned != 0) {
        errno = spawned;
        check(false, "posix_spawn " + run.command.front());
    }
    for (const int fd : {started.in, started.out, started.err}) {
        if (fd >= 0) {
            // fcntl is POSIX's one way to make a descriptor non-blocking.
            check(fcntl(fd, F_SETFL, O_NONBLOCK) == 0, // NOLINT(cppcoreguidelines-pro-type-vararg)
                  "fcntl");
        }
    }
    if (started.in >= 0 && input_size(run) == 0) {
        close_fd(started.in);
    }
    return started;
}

// Reads all that the pipe or the socket holds now, a message at a time from a socket; closes it
// at its end.
void drain(int& fd, std::string& sink, std::vector<std::string>* messages = nullptr)
{
    std::array<char, 1U << 16U> chunk{};
    for (;;) {
        const ssize_t n = read(fd, chunk.data(), chunk.size());
        if (n > 0) {
            sink.append(chunk.data(), static_cast<std::size_t>(n));
            if (messages != nullptr) {
                messages->emplace_back(chunk.data(), static_cast<std::size_t>(n));
            }
        } else {
            if (n == 0 || (errno != EAGAIN && errno != EINTR)) {
                close_fd(fd);
            }
            return;
        }
    }
}

// Feeds what the pipe takes now; closes it once all is fed or the program no longer reads.
void feed(int& fd, const program_run& run, std::size_t& fed)
{
    const std::string_view piece = input_from_offset(run, fed);
    const ssize_t n = write(fd, piece.data(), piece.size());
    if (n > 0) {
        fed += static_cast<std::size_t>(n);
    }
    if ((n < 0 && errno != EAGAIN && errno != EINTR) || fed == input_size(run)) {
        close_fd(fd);
    }
}

} // namespace

program_result run_program(const program_run& run)
{
    child program = start(run);
    program_result result;
    std::size_t fed = 0;
    int wait_status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + time_limit;
    // The input is fed while the output is read, so that neither side can block the other. The
    // run ends when the program does, not when its pipes close: processes it leaves behind
    // (Wine's services, say) may hold them open long after.
    for (bool exited = false; !exited;) {
        if (std::chrono::steady_clock::now() > deadline ||
            result.out.size() + result.err.size() > output_limit) {
            result.stopped = true;
            kill(program.pid, SIGKILL);
            check(wait4(program.pid, &wait_status, 0, &usage) == program.pid, "wait4");
            break;
        }
        std::array<pollfd, 3> watched{
            {{program.out, POLLIN, 0}, {program.err, POLLIN, 0}, {program.in, POLLOUT, 0}}};
        if (poll(watched.data(), watched.size(), 20) < 0) {
            check(errno == EINTR, "poll");
            continue;
        }
        // Asked before reading, so that all the program wrote before it ended gets read.
        const pid_t ended = wait4(program.pid, &wait_status, WNOHANG, &usage);
        check(ended >= 0, "wait4");
        exited = ended == program.pid;
        if (program.out >= 0 && (watched[0].revents != 0 || exited)) {
            drain(program.out, result.out,
                  run.stdout_kind == output_to::messages ? &result.writes : nullptr);
        }
        if (program.err >= 0 && (watched[1].revents != 0 || exited)) {
            drain(program.err, result.err);
        }
        if (program.in >= 0 && watched[2].revents != 0) {
            feed(program.in, run, fed);
        }
    }
    close_fd(program.in);
    close_fd(program.out);
    close_fd(program.err);
    result.status = exit_status_of(wait_status);
    // glibc wraps each field of rusage in a union with a word of the system call's own size.
    result.peak_memory_kib = usage.ru_maxrss; // NOLINT(cppcoreguidelines-pro-type-union-access)
    return result;
}

std::string_view name_of(input_from kind)
{
    switch (kind) {
    case input_from::pipe:
        return "pipe";
    case input_from::file:
        return "file";
    case input_from::path:
        return "path";
    case input_from::closed:
        return "closed";
    case input_from::broken:
        return "broken";
    }
    return "unknown";
}

void PrintTo(input_from kind, std::ostream* os)
{
    *os << name_of(kind);
}

std::vector<char*> argument_vector(const std::vector<std::string>& command)
{
    std::vector<char*> argv(command.size() + 1, nullptr);
    // exec and posix_spawn take char* for C's sake, and do not write through it.
    std::transform(command.begin(), command.end(), argv.begin(), [](const std::string& word) {
        return const_cast<char*>(word.c_str()); // NOLINT(cppcoreguidelines-pro-type-const-cast)
    });
    return argv;
}

int exit_status_of(int wait_status)
{
    if (WIFEXITED(wait_status)) {
        return WEXITSTATUS(wait_status);
    }
    return 128 + WTERMSIG(wait_status);
}
