// Entry point of the tests that run the real program: takes the command that starts it.
#include <gtest/gtest.h>

#include "run_program.hpp"

namespace {

std::vector<std::string> command_given;

} // namespace

const std::vector<std::string>& program_under_test()
{
    return command_given;
}

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    command_given = argc > 1 ? std::vector<std::string>(argv + 1, argv + argc)
                             : std::vector<std::string>{AIRE_RECTANGLE_PROGRAM};
    return RUN_ALL_TESTS();
}
