// Whole dialogues through the real program: input bytes in, every output byte and the exit
// status out, with standard input from a pipe and from a regular file.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include <string>
#include <tuple>
#include <vector>

#include "expected_texts.hpp"
#include "program_under_test.hpp"
#include "run_program.hpp"

namespace {

using expected::result;
using namespace std::string_literals;

const std::string base(expected::base_prompt);
const std::string height(expected::height_prompt);
const std::string question(expected::repeat_question);
const std::string not_a_number = expected::line(expected::not_a_number);
const std::string not_positive = expected::line(expected::not_positive);

// One calculation whose sides are accepted at once.
std::string calculation(const std::string& area)
{
    return base + height + result(area) + question;
}

std::string repeated(const std::string& text, int times)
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

const std::vector<dialogue> dialogues = {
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
    {"sign_blanks_and_exponent", "+3\n   7\no\n1e2\n1\nn\n", calculation("21") + calculation("100"),
     1},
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
    {"areas_in_default_notation", "1200\n1000\no\n0.001\n0.01\no\n123456.7\n1\no\n1\n1e-50\n1\nn\n",
     calculation("1.2e+06") + calculation("1e-05") + calculation("123457") + base + height +
         not_positive + height + result("1") + question,
     1},
    {"point_or_sign_after_the_exponent_ends_the_number", "1e1.5\n2e1-5\nn\n", calculation("200"),
     1},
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
    {"input_ends_after_a_number_without_line_end", "2\n3", base + height + result("6") + "\n", 2},
    {"input_ends_after_text_that_is_not_a_number", "abc", base + not_a_number + "\n", 2},
    {"input_ends_after_an_unwanted_answer", "2\n3\nx", calculation("6") + "\n", 2},
    {"input_ends_inside_a_number", "2\n-", base + height + "\n", 2},
};

// The program under test, given the answers through a pipe.
program_run answering(const std::string& input)
{
    program_run run;
    run.command = program_under_test();
    run.input = input;
    return run;
}

// Names the case in test reports instead of dumping its bytes.
void PrintTo(const dialogue& which, std::ostream* os)
{
    *os << which.name;
}

class dialogue_test : public testing::TestWithParam<std::tuple<dialogue, input_from>> {};

std::string case_name(const testing::TestParamInfo<dialogue_test::ParamType>& info)
{
    const auto& [which, stdin_kind] = info.param;
    return which.name + "_from_a_" + std::string(name_of(stdin_kind));
}

TEST_P(dialogue_test, writes_exactly_the_expected_bytes)
{
    const auto& expected = std::get<dialogue>(GetParam());
    program_run run;
    run.command = program_under_test();
    run.input = expected.input;
    run.stdin_kind = std::get<input_from>(GetParam());
    const program_result got = run_program(run);
    EXPECT_FALSE(got.stopped) << "the program hung or wrote without end";
    EXPECT_EQ(got.out, with_program_line_ends(expected.output));
    EXPECT_EQ(got.status, expected.status);
    EXPECT_EQ(got.err, "");
}

INSTANTIATE_TEST_SUITE_P(dialogues, dialogue_test,
                         testing::Combine(testing::ValuesIn(dialogues),
                                          testing::Values(input_from::pipe, input_from::file)),
                         case_name);

// Standard input that holds nothing, or that cannot be read, ends the dialogue as an empty one
// does; only a read error is said, on standard error, so that it cannot pass for a short file.
TEST(unreadable_input, ends_with_status_2_and_says_why)
{
    struct source {
        input_from kind;
        std::string path;
        std::string error;
    };
    const std::string said = expected::line(expected::input_error);
    for (const source& from :
         {source{input_from::path, "/dev/null", ""}, source{input_from::closed, "", said},
          source{input_from::path, "/", said}, source{input_from::broken, "", said}}) {
        SCOPED_TRACE(from.path.empty() ? std::string(name_of(from.kind)) : from.path);
        program_run run;
        run.command = program_under_test();
        run.stdin_kind = from.kind;
        run.stdin_path = from.path;
        const program_result got = run_program(run);
        EXPECT_FALSE(got.stopped);
        EXPECT_EQ(got.out, with_program_line_ends(base + "\n"));
        EXPECT_EQ(got.status, 2);
        EXPECT_EQ(got.err, with_program_line_ends(from.error));
    }
}

// Output that cannot be written stops the program at once, and says so on standard error,
// instead of reading the whole dialogue and ending as if all was well.
TEST(unwritable_output, stops_with_status_2_and_says_so)
{
    struct target {
        output_to kind;
        std::string path;
    };
    for (const target& to : {target{output_to::path, "/dev/full"}, target{output_to::closed, ""}}) {
        SCOPED_TRACE(to.path.empty() ? "closed" : to.path);
        program_run run;
        run.command = program_under_test();
        run.input = "2\n3\nn\n";
        run.stdout_kind = to.kind;
        run.stdout_path = to.path;
        const program_result got = run_program(run);
        EXPECT_FALSE(got.stopped);
        EXPECT_EQ(got.err, with_program_line_ends(expected::line(expected::output_error)));
        EXPECT_EQ(got.status, 2);
    }
}

// A line far longer than any buffer is thrown away as it is read, never stored: the dialogue
// after it goes on as usual, in about the memory of a short dialogue.
TEST(long_line, is_thrown_away_without_being_stored)
{
    constexpr std::size_t line_length = 64U << 20U;
    for (const input_from stdin_kind : {input_from::pipe, input_from::file}) {
        SCOPED_TRACE(name_of(stdin_kind));
        program_run run;
        run.command = program_under_test();
        run.stdin_kind = stdin_kind;
        run.input = "2\n3\nn\n";
        const program_result short_run = run_program(run);
        run.long_line_before.count = line_length;
        const program_result long_run = run_program(run);
        EXPECT_FALSE(long_run.stopped);
        EXPECT_EQ(long_run.out, with_program_line_ends(base + not_a_number + calculation("6")));
        EXPECT_EQ(long_run.status, 1);
        EXPECT_LT(long_run.peak_memory_kib - short_run.peak_memory_kib, 8 * 1024)
            << "peak memory grew from " << short_run.peak_memory_kib << " KiB to "
            << long_run.peak_memory_kib << " KiB";
    }
}

// A number of any length is read in about the memory of a short dialogue, and gives what the
// stream's own conversion gives for its whole text: the digits beyond a float's precision still
// round it, and an exponent as long as the line still counts.
TEST(long_number, is_read_whole_without_being_stored)
{
    constexpr std::size_t digits = 100'000'000;
    struct number {
        std::string name;
        long_line text;
        std::string output;
    };
    // The long number is the base; a refused one is followed by a whole calculation, an accepted
    // one by a height of 2, an unwanted answer and N.
    const auto twice = [](const std::string& area) {
        return height + result(area) + question + question;
    };
    const std::vector<number> numbers = {
        {"ones_beyond_a_float", {"", '1', digits, "\n"}, base + not_a_number + calculation("6")},
        {"leading_zeros", {"", '0', digits, "5\n"}, base + twice("10")},
        {"zeros_after_the_point",
         {"0.", '0', digits, "1\n"},
         base + not_positive + calculation("6")},
        {"zeros_in_the_exponent", {"1e", '0', digits, "2\n"}, base + twice("200")},
        {"fives_after_the_point", {"1.", '5', digits, "\n"}, base + twice("3.11111")},
    };
    program_run run = answering("2\n3\nn\n");
    const program_result short_run = run_program(run);
    for (const number& each : numbers) {
        SCOPED_TRACE(each.name);
        run.long_line_before = each.text;
        const program_result got = run_program(run);
        EXPECT_FALSE(got.stopped);
        EXPECT_EQ(got.out, with_program_line_ends(each.output));
        EXPECT_EQ(got.status, 1);
        EXPECT_LT(got.peak_memory_kib - short_run.peak_memory_kib, 2 * 1024)
            << "peak memory grew from " << short_run.peak_memory_kib << " KiB to "
            << got.peak_memory_kib << " KiB";
    }
}

// Every prompt leaves in one write, with whatever was written since the last one, right before
// the program waits for the answer; nothing is written between two waits.
TEST(output, leaves_in_one_write_before_each_wait)
{
    program_run run = answering("abc\n-2\n3\n4\nx\no\n1\n1\nN\n");
    run.stdout_kind = output_to::messages;
    const program_result got = run_program(run);
    const std::vector<std::string> writes = {base,
                                             not_a_number + base,
                                             not_positive + base,
                                             height,
                                             result("12") + question,
                                             question,
                                             base,
                                             height,
                                             result("1") + question};
    std::vector<std::string> expected_writes(writes.size());
    std::transform(writes.begin(), writes.end(), expected_writes.begin(), with_program_line_ends);
    EXPECT_EQ(got.writes, expected_writes);
    EXPECT_EQ(got.status, 1);
}

// A program started with SIGPIPE at its default ends by it when the reader of its output goes
// away, silently, as filters do. Windows has no such signal: there it is a write error.
TEST(output, ends_by_sigpipe_when_its_reader_is_gone)
{
    program_run run = answering("2\n3\nn\n");
    run.stdout_kind = output_to::reader_gone;
    const program_result got = run_program(run);
    EXPECT_FALSE(got.stopped);
    if (program_is_for_windows()) {
        EXPECT_EQ(got.status, 2);
        EXPECT_EQ(got.err, with_program_line_ends(expected::line(expected::output_error)));
    } else {
        EXPECT_EQ(got.status, 128 + SIGPIPE);
        EXPECT_EQ(got.err, "");
    }
}

} // namespace
