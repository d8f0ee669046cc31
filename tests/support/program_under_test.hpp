// The program that a test run drives: the one built beside the tests, or the one named on the
// test's command line (an installed program, or the Windows program under Wine).
#pragma once

#include <string>
#include <string_view>
#include <vector>

// Takes what follows the test framework's own options: [--windows] [command that starts the
// program]. Without a command, the program under test is the one built beside the tests.
void take_program_under_test(int argc, char** argv);

// The command that starts the program under test.
[[nodiscard]] const std::vector<std::string>& program_under_test();

// True when the program under test is a Windows program, which --windows before its command
// says: it writes CR LF line ends and takes Ctrl-Z then Enter as the end of input.
[[nodiscard]] bool program_is_for_windows();

// The text with each line end as the program under test writes it: CR LF for a Windows program.
[[nodiscard]] std::string with_program_line_ends(std::string_view text);
