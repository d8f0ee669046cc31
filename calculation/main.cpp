// aire-rectangle: asks for the base and the height of a rectangle and writes its area.
#include <iostream>
#include <string_view>

#include "calculation.hpp"

namespace {

// 1 is the ordinary end, the answer N; 2 tells a script that the dialogue was cut short.
constexpr int answered_no_status = 1;
constexpr int cut_short_status = 2;

// Stored in Windows-1252, as every text of the program: the é is the single byte 0xE9.
constexpr std::string_view input_error = "aire-rectangle : erreur sur l'entr\xE9"
                                         "e standard";
constexpr std::string_view output_error = "aire-rectangle : erreur sur la sortie standard";

// Standard error is written only here, for what a plain end of the dialogue would not tell: the
// dialogue itself speaks on standard output.
int report(std::string_view error)
{
    write_encoded(std::cerr, error_output_encoding(), error);
    std::cerr << std::endl;
    return cut_short_status;
}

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
    case dialogue_end::input_failed:
        return report(input_error);
    case dialogue_end::output_lost:
        return report(output_error);
    }
    return cut_short_status;
}
