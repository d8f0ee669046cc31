// Entry point of the tests that drive the real program: the test framework's options, then the
// program under test.
#include <gtest/gtest.h>

#include "program_under_test.hpp"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    take_program_under_test(argc, argv);
    return RUN_ALL_TESTS();
}
