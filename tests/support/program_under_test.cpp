// The program that a test run drives, as its command line names it.
#include "program_under_test.hpp"

#include <iterator>

namespace {

struct program_given {
    std::vector<std::string> command{AIRE_RECTANGLE_PROGRAM};
    bool for_windows = false;
};

// Set once, from the command line, before any test runs.
program_given& the_program()
{
    static program_given given;
    return given;
}

} // namespace

void take_program_under_test(int argc, char** argv)
{
    const std::vector<std::string> arguments(std::next(argv), std::next(argv, argc));
    auto first = arguments.begin();
    the_program().for_windows = first != arguments.end() && *first == "--windows";
    if (the_program().for_windows) {
        ++first;
    }
    if (first != arguments.end()) {
        the_program().command.assign(first, arguments.end());
    }
}

const std::vector<std::string>& program_under_test()
{
    return the_program().command;
}

bool program_is_for_windows()
{
    return the_program().for_windows;
}

std::string with_program_line_ends(std::string_view text)
{
    const std::string_view line_end = program_is_for_windows() ? "\r\n" : "\n";
    std::string written;
    for (const char byte : text) {
        if (byte == '\n') {
            written += line_end;
        } else {
            written += byte;
        }
    }
    return written;
}
