// Numbers read and written in-process, beside the stream's own extraction and insertion of a
// float: extract_number must take the same characters and give the same value and flags as
// `in >> value`, and text_of_area must give the text of `out << value`, on the texts where a
// reading that keeps too few digits, forgets the cut ones or saturates a count too soon would
// come out another way. The runs of zeros here are of 10^5 and 10^6 digits, so they catch a count
// of digits or an exponent that stops at 10^6 or below; dialogue_test's numbers of 10^8 digits,
// balanced by an exponent of as many, catch one that stops at 10^8 or below. A limit between
// 10^8 and the 10^15 of the reading is caught by no test: no input that long can be run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <iostream>
#include <limits>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "calculation.hpp"
#include "stream_reference.hpp"

namespace {

using reference::read_by_program;
using reference::read_by_stream;
using reference::reading;
using reference::written_by_stream;

// The value, with zero's sign, or "refused".
std::string shown(const std::optional<float>& value)
{
    if (!value) {
        return "refused";
    }
    std::ostringstream text;
    text.precision(std::numeric_limits<float>::max_digits10);
    text << *value;
    return text.str();
}

struct number_case {
    std::string name;
    std::string text;
    std::optional<float> value; // what the text is nearest to, or empty when it is refused
};

// Whether the stream is the reference for the case, beside the value the case expects.
enum class compared {
    with_the_stream,
    with_the_value_alone, // for a text the platform's stream itself misreads
};

// Reads the text both ways and compares them, and with the value the case expects.
void expect_read_as_the_stream_reads(const number_case& each,
                                     compared how = compared::with_the_stream)
{
    SCOPED_TRACE(each.name);
    const reading by_program = read_by_program(each.text);
    EXPECT_EQ(shown(by_program.value), shown(each.value));
    if (by_program.value && each.value) {
        EXPECT_EQ(std::signbit(*by_program.value), std::signbit(*each.value));
    }
    if (how == compared::with_the_stream) {
        const reading by_stream = read_by_stream(each.text);
        EXPECT_EQ(shown(by_program.value), shown(by_stream.value));
        EXPECT_EQ(by_program.state, by_stream.state);
        EXPECT_EQ(by_program.rest, by_stream.rest);
    }
}

const float largest_subnormal = std::nextafter(std::numeric_limits<float>::min(), 0.0F);
const float smallest_subnormal = std::numeric_limits<float>::denorm_min();
const float largest = std::numeric_limits<float>::max();

// A point exactly halfway between two floats, written as digits times ten to a power. The stream
// rounds it to the even one of the two, and anything beyond it to the upper one.
struct halfway_point {
    std::string name;
    std::string digits; // d.ddd…, every significant digit
    std::string power;  // e±n
    std::optional<float> even;
    std::optional<float> above; // the nearer float of anything just beyond
};

// Ways of cutting a long text: far enough that no reading keeping a few hundred digits keeps it.
const std::string far_zeros(300, '0');

std::vector<number_case> around(const halfway_point& point)
{
    std::vector<number_case> cases = {
        {point.name + "_exactly", point.digits + point.power, point.even},
        {point.name + "_then_zeros", point.digits + far_zeros + point.power, point.even},
    };
    // Each nonzero digit, in case one of them is not counted as nonzero.
    for (char digit = '1'; digit <= '9'; ++digit) {
        cases.push_back({point.name + "_then_a_far_" + digit,
                         point.digits + far_zeros + digit + point.power, point.above});
    }
    return cases;
}

TEST(number_reading, rounds_halfway_points_as_the_stream_does)
{
    const std::vector<halfway_point> points = {
        // 113 significant digits, the most a halfway point has: at FLT_MIN, the even neighbour
        // is above; below it, among the subnormals, it is below.
        {"at_the_smallest_normal",
         "1.1754942807573642917278829910357665133228589927589904276829631184250030649651730385585"
         "324256680905818939208984375",
         "e-38", std::numeric_limits<float>::min(), std::numeric_limits<float>::min()},
        {"among_the_subnormals",
         "1.1754941406275178592461758986628081843312458647327962400313859427181746759860647699724"
         "722770042717456817626953125",
         "e-38", std::nextafter(largest_subnormal, 0.0F), largest_subnormal},
        {"below_the_smallest_subnormal",
         "7.0064923216240853546186479164495806564013097093825788587853414194489554134293030074331"
         "9094181060791015625",
         "e-46", 0.0F, smallest_subnormal},
        {"above_one", "1.000000059604644775390625", "", 1.0F, std::nextafter(1.0F, 2.0F)},
        {"below_the_largest", "3.40282336497324057985868971510891282432", "e38",
         std::nextafter(largest, 0.0F), largest},
        // Beyond the largest float, even or not, the stream refuses the number.
        {"above_the_largest", "3.40282356779733661637539395458142568448", "e38", std::nullopt,
         std::nullopt},
    };
    for (const halfway_point& point : points) {
        for (const number_case& each : around(point)) {
            expect_read_as_the_stream_reads(each);
        }
    }
}

TEST(number_reading, balances_long_runs_of_zeros_with_the_exponent)
{
    // Each text is a run of zeros between short pieces: a number, or the run itself.
    struct long_case {
        std::string name;
        std::vector<std::string_view> pieces; // an empty piece stands for the run
        int power_past_run;                   // added to the run's length, for the exponent
        std::optional<float> value;
    };
    const std::vector<long_case> shapes = {
        {"zeros_before_the_point", {"1", "", "e-"}, 0, 1.0F},
        {"zeros_after_the_point", {"0.", "", "25e"}, 1, 2.5F},
        {"zeros_on_both_sides", {"3", "", ".", "", "e-"}, 0, 3.0F},
        {"zeros_then_beyond_the_floats", {"1", "", "e-"}, -39, std::nullopt},
        {"zeros_then_below_the_floats", {"0.", "", "1e"}, -45, 0.0F},
    };
    std::vector<number_case> cases;
    for (const std::size_t zeros : {std::size_t{100'000}, std::size_t{1'000'000}}) {
        const std::string run(zeros, '0');
        for (const long_case& shape : shapes) {
            number_case each{std::to_string(zeros) + '_' + shape.name, "", shape.value};
            for (const std::string_view piece : shape.pieces) {
                each.text += piece.empty() ? std::string_view(run) : piece;
            }
            each.text += std::to_string(static_cast<long long>(zeros) + shape.power_past_run);
            cases.push_back(each);
        }
        number_case in_exponent{std::to_string(zeros) + "_zeros_in_the_exponent", "5e-", 0.5F};
        in_exponent.text += run;
        in_exponent.text += '1';
        cases.push_back(in_exponent);
    }
    // The Windows program's stream, through mingw-w64's strtof, refuses 1 followed by 10^5 zeros
    // and e-100000 (seen under Wine): where the stream misreads such texts, the value they stand
    // for is the one reference.
    const bool stream_reads_long_runs =
        read_by_stream("1" + std::string(100'000, '0') + "e-100000").value == 1.0F;
    if (!stream_reads_long_runs) {
        std::cout << "This platform's stream misreads long runs of zeros: each is compared with "
                     "its value alone.\n";
    }
    for (const number_case& each : cases) {
        expect_read_as_the_stream_reads(each, stream_reads_long_runs
                                                  ? compared::with_the_stream
                                                  : compared::with_the_value_alone);
    }
}

TEST(number_reading, stops_where_the_stream_stops)
{
    const std::vector<number_case> cases = {
        {"point_after_the_exponent", "1e1.5", 10.0F},
        {"point_after_a_signed_exponent", "2e-1.5", 0.2F},
        {"sign_after_the_exponent", "1e1+5", 10.0F},
        {"sign_after_a_signed_exponent", "1e+1-5", 10.0F},
        {"second_exponent", "1e1e5", 10.0F},
        {"second_point", "1.5.5", 1.5F},
        {"capital_exponent", "1E2", 100.0F},
        {"capital_exponent_with_a_sign", "25E-1", 2.5F},
        {"exponent_without_digits", "1e", std::nullopt},
        {"exponent_sign_without_digits", "1e+x", std::nullopt},
        {"exponent_before_any_digit", ".e1", std::nullopt},
        {"sign_alone", "-", std::nullopt},
        {"negative_zero", "-0", -0.0F},
        {"negative_zero_below_the_floats", "-1e-50", -0.0F},
        {"smallest_subnormal", "1e-45", smallest_subnormal},
        // Just beyond half the smallest subnormal after a cut at a power of 10^-45, which would
        // round up to it: the whole text is below that half, and zero.
        {"below_the_floats_by_two_powers", "7.1e-47", 0.0F},
        {"just_beyond_the_largest", "3.4028236e38", std::nullopt},
        {"beyond_the_floats", "1e39", std::nullopt},
        {"negative_beyond_the_floats", "-1e39", std::nullopt},
        {"exponent_far_beyond_any_count", "1e99999999999999999999999", std::nullopt},
        {"exponent_far_below_any_count", "1e-99999999999999999999999", 0.0F},
    };
    for (const number_case& each : cases) {
        expect_read_as_the_stream_reads(each);
    }
}

TEST(area_text, is_what_the_stream_writes)
{
    struct area_case {
        float area;
        std::string text;
    };
    const std::vector<area_case> areas = {
        {10.0F, "10"},
        {3.3F * 3.3F, "10.89"},
        {1e6F, "1e+06"},
        {1.2e6F, "1.2e+06"},
        {std::numeric_limits<float>::infinity(), "inf"},
        {0.0F, "0"},
        {1e-5F, "1e-05"},
        {123456.7F, "123457"},
        {0.0001F, "0.0001"},
        {999999.5F, "1e+06"},
        {100000.0F, "100000"},
        {0.1F * 0.1F, "0.01"},
        {largest, "3.40282e+38"},
        {std::numeric_limits<float>::min(), "1.17549e-38"},
        {smallest_subnormal, "1.4013e-45"},
        {-2.5F, "-2.5"},
        {-0.0F, "-0"},
    };
    for (const area_case& each : areas) {
        SCOPED_TRACE(each.text);
        EXPECT_EQ(written_by_stream(each.area), each.text);
        EXPECT_EQ(text_of_area(each.area).view(), each.text);
    }
}

} // namespace
