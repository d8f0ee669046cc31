// aire-rectangle: asks for the base and the height of a rectangle and writes its area.
#include <iostream>

#include "calculation.hpp"

namespace {

// 1 is the ordinary end, the answer N; 2 tells a script that the dialogue was cut short.
constexpr int answered_no_status = 1;
constexpr int cut_short_status = 2;

} // namespace

int main()
{
    // The dialogue flushes the output itself, once before each wait for an answer. Tied or
    // shared with C's stdio, the streams would write more often: before the rest of a line is
    // thrown away, or at every line end on a terminal.
    std::ios_base::sync_with_stdio(false);
    std::cin.tie(nullptr);
    console con{std::cin, std::cout, prepare_screen(std::cout)};
    switch (run_calculations(con)) {
    case dialogue_end::answered_no:
        return answered_no_status;
    case dialogue_end::input_ended:
        return cut_short_status;
    case dialogue_end::output_lost:
        // Standard error is written only here: the dialogue itself speaks on standard output.
        std::cerr << "aire-rectangle : erreur sur la sortie standard" << std::endl;
        return cut_short_status;
    }
    return cut_short_status;
}
