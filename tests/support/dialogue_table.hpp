// The dialogues the program must hold, each as the bytes it is given, the bytes it writes and
// its exit status, written once for every test that runs them: through a pipe or a file, and
// typed in the web edition's page. With the pieces that the tests build their expectations of.
#pragma once

#include <string>
#include <vector>

#include "expected_texts.hpp"

namespace dialogue_table {

using expected::result;

inline const std::string base(expected::base_prompt);
inline const std::string height(expected::height_prompt);
inline const std::string question(expected::repeat_question);
inline const std::string not_a_number = expected::line(expected::not_a_number);
inline const std::string not_positive = expected::line(expected::not_positive);

// One calculation whose sides are accepted at once.
inline std::string calculation(const std::string& area)
{
    return base + height + result(area) + question;
}

inline std::string repeated(const std::string& text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i) {
        all += text;
    }
    return all;
}

struct dialogue {
    std::string name;
    std::string input;
    std::string output;
    int status;
};

// Every dialogue of the table.
[[nodiscard]] const std::vector<dialogue>& all_dialogues();

} // namespace dialogue_table
