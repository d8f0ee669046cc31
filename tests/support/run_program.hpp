// Running the real program as a user's shell would, with chosen standard streams.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

// Where the program's standard input comes from.
enum class input_from {
    pipe,   // the input text, written into a pipe
    file,   // the input text, in a regular file
    path,   // an existing path, opened for reading (a directory, /dev/null)
    closed, // no standard input at all
    broken, // a device that fails every read (EIO): a pseudo-terminal whose terminal is gone
};

// Where the program's standard output goes.
enum class output_to {
    pipe,        // captured
    messages,    // captured a write at a time: a socket that keeps each write a message of its own
    path,        // an existing path, opened for writing (/dev/full)
    closed,      // no standard output at all
    reader_gone, // a pipe whose reading end is closed before the program starts
};

// A line far longer than any buffer: its start, the character repeated `count` times, then its
// end, line end included.
struct long_line {
    std::string start;
    char repeated = 'a';
    std::size_t count = 0;
    std::string end = "\n";
};

struct program_run {
    std::vector<std::string> command;
    std::string input;
    // When its count is not zero, this line comes before the input. It is made as it is fed, so
    // that the runner, whose memory the program's own measure would include, never holds it.
    long_line long_line_before;
    input_from stdin_kind = input_from::pipe;
    std::string stdin_path;
    output_to stdout_kind = output_to::pipe;
    std::string stdout_path;
};

struct program_result {
    int status = -1;          // the exit status, or 128 + the signal that ended the program
    bool stopped = false;     // killed by the runner: it took too long or wrote without end
    long peak_memory_kib = 0; // the program's largest resident set
    std::string out;
    std::vector<std::string> writes; // the output write by write, when captured as messages
    std::string err;
};

// The kind's name, as test names and traces show it: "pipe", "file", "path", "closed" or "broken".
[[nodiscard]] std::string_view name_of(input_from kind);

// Lets the test framework show the kind by its name rather than by its bytes.
void PrintTo(input_from kind, std::ostream* os);

// Runs the program to its end. A program that hangs or writes without end is killed, so that
// a fault shows as a failed test rather than a test run that never finishes.
[[nodiscard]] program_result run_program(const program_run& run);

// The status a shell would show for a process that waitpid reported as ended: its exit status,
// or 128 + the signal that ended it.
[[nodiscard]] int exit_status_of(int wait_status);

// The command as the argument vector that exec and posix_spawn take, ended by a null pointer.
// It points into `command`, which must outlive it.
[[nodiscard]] std::vector<char*> argument_vector(const std::vector<std::string>& command);
