// The session that the terminal tests type: every kind of answer, wrong ones,
// leftovers on a line, Enter alone, oui and non.
#pragma once

#include <string>
#include <vector>

// One line of the session as the screen shows it: what the program writes on it, then, on a
// prompt's line, what the person types there before Enter.
struct session_line {
    std::string shown; // in the program's own bytes (Windows-1252), without the line end
    std::string typed;
    bool answered = false; // a prompt that the person answers
};

// The whole session, line by line, ending with the answer non.
[[nodiscard]] std::vector<session_line> every_kind_of_answer();

// Every byte a POSIX terminal shows of the lines, the echo of the typing and the line ends
// included, after the screen is cleared.
[[nodiscard]] std::string as_a_terminal_shows_it(const std::vector<session_line>& lines);
