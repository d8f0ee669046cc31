// The dialogue run in-process on an output that breaks after a given number of bytes: from the
// first byte that cannot be written, it must read no more input and end as lost output.
#include <gtest/gtest.h>

#include <cstddef>
#include <ios>
#include <sstream>
#include <streambuf>
#include <string>

#include "calculation.hpp"

namespace {

// Accepts `room` bytes, then refuses every write and notes how far the input had been read.
class breaking_output : public std::streambuf {
  public:
    breaking_output(std::size_t room, std::istream& input) : room_(room), input_(input) {}

    // Where the input stood when the first byte was refused; -1 while none has been.
    [[nodiscard]] std::streamoff input_read_at_break() const
    {
        return input_read_at_break_;
    }

  protected:
    int_type overflow(int_type byte) override
    {
        if (traits_type::eq_int_type(byte, traits_type::eof())) {
            return traits_type::not_eof(byte);
        }
        if (written_ == room_) {
            if (input_read_at_break_ < 0) {
                input_read_at_break_ = position(input_);
            }
            return traits_type::eof();
        }
        ++written_;
        return byte;
    }

  private:
    static std::streamoff position(std::istream& in)
    {
        return in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in);
    }

    std::size_t room_;
    std::size_t written_ = 0;
    std::istream& input_;
    std::streamoff input_read_at_break_ = -1;
};

TEST(lost_output, stops_reading_at_the_first_byte_that_cannot_be_written)
{
    // Wrong answers on both prompts and at the question, so that every kind of write is met.
    const std::string answers = "abc\n-2\n3\nx\n0\n4\n\nn\n";
    std::size_t whole_output = 0;
    {
        std::istringstream in(answers);
        std::ostringstream out;
        console con{in, out};
        ASSERT_EQ(run_calculations(con), dialogue_end::answered_no);
        whole_output = out.str().size();
    }
    for (std::size_t room = 0; room < whole_output; ++room) {
        SCOPED_TRACE("output breaks after " + std::to_string(room) + " bytes");
        std::istringstream in(answers);
        breaking_output sink(room, in);
        std::ostream out(&sink);
        console con{in, out};
        EXPECT_EQ(run_calculations(con), dialogue_end::output_lost);
        in.clear();
        EXPECT_EQ(in.rdbuf()->pubseekoff(0, std::ios_base::cur, std::ios_base::in),
                  sink.input_read_at_break());
    }
}

} // namespace
