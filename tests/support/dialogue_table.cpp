// The table of dialogues.
#include "dialogue_table.hpp"

namespace dialogue_table {

using namespace std::string_literals;

// Builds a fixed list of dialogues on the first call and hands the same list to every caller. Each
// entry pairs the bytes fed in with the exact bytes expected back, joined from the header's prompt
// and message strings, and with the exit status: 1 when a no ends the dialogue, 2 when the input
// runs out first. Those strings must already be constructed at the first call, which matters if it
// comes from another static initializer.
const std::vector<dialogue>& all_dialogues()
{
    // Expected outputs hold no echo of the input, so prompts follow one another directly, and
    // entries with status 2 end in one extra line end. An answer that is not accepted repeats only
    // its own prompt: for "2\nx\n0\n3\nn\n", x and 0 each bring a message and the height prompt
    // again, then 3 gives 6. The input starting with a NUL needs its s suffix, since conversion
    // from a plain literal would stop there and leave it empty.
    static const std::vector<dialogue> dialogues = {
        {"typical_run", "2.5\n4\nn\n", calculation("10"), 1},
        {"two_wrong_answers_before_a_good_one", "abc\n-2\n3\n4\nN\n",
         base + not_a_number + base + not_positive + calculation("12"), 1},
        {"letters_after_a_number_are_thrown_away", "12abc\n2\nn\n", calculation("24"), 1},
        {"second_number_on_a_line_is_thrown_away", "5 6\n2\nn\n", calculation("10"), 1},
        {"comma_ends_the_number", "2,5\n4\nn\n", calculation("8"), 1},
        {"sign_or_point_without_digits_is_not_a_number", "-abc\n.\n+\nabc\n1\n1\nn\n",
         repeated(base + not_a_number, 4) + calculation("1"), 1},
        {"zero_and_negatives_are_refused", "0\n-0\n-4\n0.0001\n1\nn\n",
         repeated(base + not_positive, 3) + calculation("0.0001"), 1},
        {"height_prompt_repeats_its_own_text", "2\nx\n0\n3\nn\n",
         base + height + not_a_number + height + not_positive + height + result("6") + question, 1},
        {"sign_blanks_and_exponent", "+3\n   7\no\n1e2\n1\nn\n",
         calculation("21") + calculation("100"), 1},
        {"empty_lines_wait_for_the_number", "\n\n2\n \t\n3\nn\n", calculation("6"), 1},
        {"answers_beginning_with_o_go_on", "1\n1\noui\n1\n2\nOui\n1\n3\nO\n1\n4\nnon\n",
         calculation("1") + calculation("2") + calculation("3") + calculation("4"), 1},
        {"other_answers_ask_again_silently", "1\n1\n\n o\ny\n0\nx\n\xE9\nNON\n",
         calculation("1") + repeated(question, 6), 1},
        {"area_beyond_single_precision_is_infinite", "1e30\n1e30\nn\n", calculation("inf"), 1},
        {"area_below_single_precision_is_zero", "1e-30\n1e-30\nn\n", calculation("0"), 1},
        {"area_rounded_to_single_precision", "3.3\n3.3\nn\n", calculation("10.89"), 1},
        {"area_in_default_notation", "0.1\n0.1\nO\n1e3\n1e3\nn\n",
         calculation("0.01") + calculation("1e+06"), 1},
        {"areas_in_default_notation",
         "1200\n1000\no\n0.001\n0.01\no\n123456.7\n1\no\n1\n1e-50\n1\nn\n",
         calculation("1.2e+06") + calculation("1e-05") + calculation("123457") + base + height +
             not_positive + height + result("1") + question,
         1},
        {"capital_exponent_and_the_smallest_positive_side",
         "1E2\n3\no\n1e-45\n1\no\n7.1e-47\n1\n1\nn\n",
         calculation("300") + calculation("1.4013e-45") + base + not_positive + calculation("1"),
         1},
        {"point_or_sign_after_the_exponent_ends_the_number", "1e1.5\n2e1-5\nn\n",
         calculation("200"), 1},
        {"side_beyond_single_precision_is_not_a_number", "1e39\n2\n2\nn\n",
         base + not_a_number + calculation("4"), 1},
        {"nul_and_high_bytes_are_not_numbers", "\0\xFF\n2\n3\nn\n"s,
         base + not_a_number + calculation("6"), 1},
        {"crlf_lines", "2.5\r\nabc\r\n4\r\n\r\nn\r\n",
         base + height + not_a_number + height + result("10") + question + question, 1},
        {"last_answer_without_line_end", "2\n3\nn", calculation("6"), 1},
        {"input_ends_at_once", "", base + "\n", 2},
        {"input_ends_at_the_height", "2\n", base + height + "\n", 2},
        {"input_ends_after_a_result", "2\n3\n", calculation("6") + "\n", 2},
        {"input_ends_after_a_number_without_line_end", "2\n3", base + height + result("6") + "\n",
         2},
        {"input_ends_after_text_that_is_not_a_number", "abc", base + not_a_number + "\n", 2},
        {"input_ends_after_an_unwanted_answer", "2\n3\nx", calculation("6") + "\n", 2},
        {"input_ends_inside_a_number", "2\n-", base + height + "\n", 2},
    };
    // The list is static and const, so references to its entries stay valid until static objects
    // are destroyed at program exit.
    return dialogues;
}

} // namespace dialogue_table
