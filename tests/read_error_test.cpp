// The dialogue run in-process on an input that fails after a given number of bytes, as a file's
// stream buffer fails on a read error: the dialogue must end as it would at the end of an input
// cut there, and say that the input failed.
#include <gtest/gtest.h>

#include <cstddef>
#include <ios>
#include <iterator>
#include <sstream>
#include <streambuf>
#include <string>
#include <utility>

#include "calculation.hpp"

namespace {

// How often the input fails once it has first failed.
enum class failures {
    from_then_on, // every read after the first error fails too, as a broken disk's would
    once,         // the next read gives the rest, as a terminal's may after an interrupted read
};

// Gives the first `room` bytes of the text one at a time, then throws, as a file's stream buffer
// does when a read fails; then throws again, or gives the rest.
class failing_input : public std::streambuf {
  public:
    failing_input(std::string text, std::size_t room, failures how)
        : text_(std::move(text)), room_(room), how_(how)
    {
    }

  protected:
    int_type underflow() override
    {
        if (given_ == room_ && (how_ == failures::from_then_on || !failed_)) {
            failed_ = true;
            throw std::ios_base::failure("read error");
        }
        if (given_ == text_.size()) {
            return traits_type::eof();
        }
        char* const next = &text_[given_];
        setg(next, next, std::next(next));
        ++given_;
        return traits_type::to_int_type(*next);
    }

  private:
    std::string text_;
    std::size_t room_;
    failures how_;
    bool failed_ = false;
    std::size_t given_ = 0;
};

struct dialogue_outcome {
    dialogue_end end;
    std::string output;
};

dialogue_outcome run_on(std::streambuf& input)
{
    std::istream in(&input);
    std::ostringstream out;
    console con{in, out};
    const dialogue_end end = run_calculations(con);
    return {end, out.str()};
}

TEST(read_error, ends_the_dialogue_as_the_end_of_input_would_and_says_so)
{
    // Wrong answers at every prompt, a number cut by the error at every place in it. An input
    // that would give more after its error must not be read again: what it gives then may be
    // anything, and the dialogue could not tell it from the answers.
    const std::string answers = "abc\n-2.5e1\n3.25\nx\n0\n4\n\noui\n1e1\n2\nn\n";
    for (const failures how : {failures::from_then_on, failures::once}) {
        for (std::size_t room = 0; room < answers.size(); ++room) {
            SCOPED_TRACE("the input fails after " + std::to_string(room) + " bytes" +
                         (how == failures::once ? ", once" : ""));
            std::stringbuf cut(answers.substr(0, room));
            const dialogue_outcome at_end = run_on(cut);
            failing_input failing(answers, room, how);
            const dialogue_outcome at_error = run_on(failing);
            EXPECT_EQ(at_error.output, at_end.output);
            if (at_end.end == dialogue_end::answered_no) {
                // The N came before the error, which was never met.
                EXPECT_EQ(at_error.end, dialogue_end::answered_no);
            } else {
                EXPECT_EQ(at_end.end, dialogue_end::input_ended);
                EXPECT_EQ(at_error.end, dialogue_end::input_failed);
            }
        }
    }
}

} // namespace
