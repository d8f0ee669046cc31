// How long a test waits for the program under test before it takes the program for hung.
#pragma once

#include <chrono>

// Generous, for a busy machine, the sanitizers, Wine and emulators; a correct dialogue answers at
// once, and the longest input a test feeds takes about a second.
inline constexpr std::chrono::seconds time_limit{60};
