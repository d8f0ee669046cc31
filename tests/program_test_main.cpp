// Entry point of the tests that run the real program: takes the command that starts it.
#include <gtest/gtest.h>

#include <string_view>

#include "run_program.hpp"

namespace {

std::vector<std::string> command_given;
bool for_windows = false;

} // namespace

bool program_is_for_windows()
{
    return for_windows;
}

const std::vector<std::string>& program_under_test()
{
    return command_given;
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

// After the test framework's own options: [--windows] [command that starts the program]
int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    int first = 1;
    if (first < argc && std::string_view(argv[first]) == "--windows") {
        for_windows = true;
        ++first;
    }
    command_given = first < argc ? std::vector<std::string>(argv + first, argv + argc)
                                 : std::vector<std::string>{AIRE_RECTANGLE_PROGRAM};
    return RUN_ALL_TESTS();
}
