// Whole dialogues through the real program: input bytes in, every output byte and the exit
// status out, with standard input from a pipe and from a regular file.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>

#include <string>
#include <tuple>
#include <vector>

#include "dialogue_table.hpp"
#include "expected_texts.hpp"
#include "program_under_test.hpp"
#include "run_program.hpp"

namespace dialogue_table {

// Names the case in test reports instead of dumping its bytes.
void PrintTo(const dialogue& which, std::ostream* os);
void PrintTo(const dialogue& which, std::ostream* os)
{
    *os << which.name;
}

} // namespace dialogue_table

namespace {

using namespace dialogue_table;

// The program under test, given the answers through a pipe.
program_run answering(const std::string& input)
{
    program_run run;
    run.command = program_under_test();
    run.input = input;
    return run;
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
                         testing::Combine(testing::ValuesIn(all_dialogues()),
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
        // Counts of digits and the exponent as long as the line: neither may stop short.
        {"zeros_balanced_by_the_exponent", {"1", '0', digits, "e-100000000\n"}, base + twice("2")},
        {"zeros_after_the_point_balanced_by_the_exponent",
         {"0.", '0', digits, "1e100000001\n"},
         base + twice("2")},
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
