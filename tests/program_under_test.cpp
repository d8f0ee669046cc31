// The program that a test run drives, as its command line names it.
#include "program_under_test.hpp"

namespace {

// Set once, from the command line, before any test runs.
std::vector<std::string> command_given;
bool for_windows = false;

} // namespace

void take_program_under_test(int argc, char** argv)
{
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    auto first = arguments.begin();
    for_windows = first != arguments.end() && *first == "--windows";
    if (for_windows) {
        ++first;
    }
    command_given = first != arguments.end() ? std::vector<std::string>(first, arguments.end())
                                             : std::vector<std::string>{AIRE_RECTANGLE_PROGRAM};
}

const std::vector<std::string>& program_under_test()
{
    return command_given;
}

bool program_is_for_windows()
{
    return for_windows;
}

std::string with_program_line_ends(std::string_view text)
{
    const std::string_view line_end = for_windows ? "\r\n" : "\n";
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
