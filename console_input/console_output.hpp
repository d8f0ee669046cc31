// Writing prompts and messages, shared by the number prompts and the O/N question.
#pragma once

#include <string_view>

#include "console_input.hpp"

// Writes the prompt and flushes the output: the one write before each wait for an answer, which
// makes the prompt visible and finds lost output before anything more is read.
// Returns false when the output can no longer be written.
[[nodiscard]] bool show_prompt(console& con, std::string_view prompt);

// Writes a message on a line of its own, left for the next prompt to flush.
// Returns false when the output can no longer be written.
[[nodiscard]] bool write_line(console& con, std::string_view text);
