// One calculation after another: the two sides, the area, and whether to go on.
#include <istream>
#include <ostream>

#include "calculation.hpp"

namespace {

constexpr std::string_view base_prompt = "Entrez la base du rectangle : ";
constexpr std::string_view height_prompt = "Entrez la hauteur du rectangle : ";
constexpr std::string_view result_label = "L'aire du rectangle est de: ";
constexpr std::string_view repeat_question = "Voulez-vous refaire un calcul?";

// A question went unanswered: either the output failed, or the input ended or failed and a
// line end keeps the shell's next prompt off the program's last one.
dialogue_end unanswered(console& con)
{
    if (con.out) {
        con.out << '\n';
        con.out.flush();
    }
    if (!con.out) {
        return dialogue_end::output_lost;
    }
    return con.in.bad() ? dialogue_end::input_failed : dialogue_end::input_ended;
}

} // namespace

dialogue_end run_calculations(console& con)
{
    for (;;) {
        const std::optional<float> base = read_positive_number(con, base_prompt);
        if (!base) {
            return unanswered(con);
        }
        const std::optional<float> height = read_positive_number(con, height_prompt);
        if (!height) {
            return unanswered(con);
        }
        write_text(con, result_label);
        // Left for the question's prompt to flush, so that all three leave in one write.
        const area_text area = text_of_area(rectangle_area(*base, *height));
        con.out.write(area.view().data(), static_cast<std::streamsize>(area.length));
        con.out.write("\n\n", 2);
        if (!con.out) {
            return dialogue_end::output_lost;
        }
        const std::optional<char> answer = ask_yes_no(con, repeat_question);
        if (!answer) {
            return unanswered(con);
        }
        if (*answer == 'N') {
            return dialogue_end::answered_no;
        }
    }
}
