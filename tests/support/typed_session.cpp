// The session that the terminal tests type, and what a terminal shows of it.
#include "typed_session.hpp"

#include "expected_texts.hpp"

namespace {

// The typed text leaves out Enter, which exchanges_of adds as a carriage return.
session_line answer(std::string_view prompt, std::string_view typed)
{
    return {std::string(prompt), std::string(typed), true};
}

// Not answered, so exchanges_of joins it to what must appear before the next typing.
session_line shown(std::string_view text)
{
    return {std::string(text), "", false};
}

} // namespace

std::vector<session_line> every_kind_of_answer()
{
    using namespace expected;
    // Leftovers are dropped: 12abc counts as 12 and "5 6" as 5, so the area is 12 x 5 = 60.
    const std::string result_60 = std::string(result_label) + "60";
    const std::string result_6 = std::string(result_label) + "6";
    // The last entry must be an answer, since exchanges_of drops lines shown after it.
    return {
        answer(base_prompt, "abc"),
        shown(not_a_number),
        answer(base_prompt, "-2"),
        shown(not_positive),
        answer(base_prompt, "12abc"),
        answer(height_prompt, "5 6"),
        shown(result_60),
        shown(""),
        answer(repeat_question, ""),
        answer(repeat_question, "oui"),
        answer(base_prompt, "2"),
        answer(height_prompt, "3"),
        shown(result_6),
        shown(""),
        answer(repeat_question, "non"),
    };
}

std::string as_a_terminal_shows_it(const std::vector<session_line>& lines)
{
    std::string screen(expected::clear_screen);
    for (const session_line& each : lines) {
        // The echo of Enter and the program's own line end both show as CR LF, so prompts and
        // messages are built alike.
        screen += expected::on_a_terminal(expected::line(each.shown + each.typed));
    }
    return screen;
}
