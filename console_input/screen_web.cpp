// Readying the web page's terminal for the dialogue: its standard streams are the page's.
#include <emscripten.h>

#include <array>
#include <iostream>
#include <streambuf>

#include "console_input.hpp"

namespace {

// The page's side, in its script: what the program writes on a stream (1 or 2), handed over in
// one piece (a view of the program's memory, which the page reads during the call, copying
// nothing it does not keep); whether lines typed ahead wait to be read (a paste of many); and
// the next bytes typed, up to `room`, waited for without blocking the page (the program is
// suspended meanwhile), 0 at the end of the input.
// NOLINTBEGIN: Emscripten's macros define these functions around JavaScript code, which is laid
// out as JavaScript.
// clang-format off
EM_JS(void, page_write, (int stream, const char* bytes, int length),
      { Module.pageWrite(stream, HEAPU8.subarray(bytes, bytes + length)); });
EM_JS(int, page_has_typed_ahead, (), { return Module.pageHasTypedAhead() ? 1 : 0; });
EM_ASYNC_JS(int, page_read, (char* room, int size), {
    if (!Module.endWatched) {
        // Once suspended, the program's main returns through Asyncify, which hands its return
        // value, the exit status, to whoever waits for it: the page's onExit, as an exit would.
        Module.endWatched = true;
        // What it wrote last is handed over first: its end runs no exit, and no destructor.
        Asyncify.whenDone().then((status) => {
            _page_program_ended();
            Module.onExit(status);
        });
    }
    const typed = await Module.pageRead(size);
    HEAPU8.set(typed, room);
    return typed.length;
});
// clang-format on
// NOLINTEND

constexpr int output_stream = 1;
constexpr int error_stream = 2;
constexpr std::size_t room = 4096;

// What the program writes, kept until it flushes, then handed to the page in one piece: the
// one write before each wait for an answer. While lines typed ahead wait to be read (in the
// page, or already in the program's input, `typed`), there is no wait: what is written is kept
// until the buffer is full, the program waits or ends, and a paste of many lines is answered in
// a few writes, not in one a prompt.
class page_output : public std::streambuf {
  public:
    page_output(int stream, std::streambuf& typed) : stream_(stream), typed_(typed)
    {
        setp(bytes_.data(), std::next(bytes_.data(), room));
    }
    page_output(const page_output&) = delete;
    page_output& operator=(const page_output&) = delete;
    page_output(page_output&&) = delete;
    page_output& operator=(page_output&&) = delete;
    ~page_output() override = default;

    // What is kept, handed over now: when the buffer is full, at a flush with nothing typed
    // ahead, and at the end of the run.
    void hand_over()
    {
        const auto length = static_cast<int>(std::distance(pbase(), pptr()));
        if (length > 0) {
            page_write(stream_, pbase(), length);
        }
        setp(bytes_.data(), std::next(bytes_.data(), room));
    }

  protected:
    int_type overflow(int_type next) override
    {
        hand_over();
        if (!traits_type::eq_int_type(next, traits_type::eof())) {
            sputc(traits_type::to_char_type(next));
        }
        return traits_type::not_eof(next);
    }

    int sync() override
    {
        if (typed_.in_avail() <= 0 && page_has_typed_ahead() == 0) {
            hand_over();
        }
        return 0;
    }

  private:
    int stream_;
    std::streambuf& typed_;
    std::array<char, room> bytes_{};
};

// What is typed in the page, as its line discipline sends it: a line at Enter, what is typed
// so far at Ctrl-D, nothing more at a Ctrl-D on an empty line.
class page_input : public std::streambuf {
  protected:
    int_type underflow() override
    {
        const int got = page_read(bytes_.data(), static_cast<int>(room));
        if (got <= 0) {
            return traits_type::eof();
        }
        setg(bytes_.data(), bytes_.data(), std::next(bytes_.data(), got));
        return traits_type::to_int_type(bytes_.front());
    }

  private:
    std::array<char, room> bytes_{};
};

// The standard streams' buffers, for the whole run.
struct page_streams {
    page_input typed;
    page_output shown{output_stream, typed};
    page_output errors{error_stream, typed};
};

page_streams& streams()
{
    static page_streams streams;
    return streams;
}

} // namespace

// Called by the page once main has returned: what the program wrote while lines typed ahead
// waited (the last answers of a paste that goes on past its "n") is handed over, as an exit's
// flush would.
extern "C" EMSCRIPTEN_KEEPALIVE void page_program_ended()
{
    streams().shown.hand_over();
    streams().errors.hand_over();
}

text_encoding prepare_screen(std::ostream& out)
{
    std::cin.rdbuf(&streams().typed);
    out.rdbuf(&streams().shown);
    std::cerr.rdbuf(&streams().errors);
    // What clear(1) writes, as on a POSIX terminal: cursor home, erase the screen and the
    // scrollback.
    out << "\x1b[H\x1b[2J\x1b[3J";
    return text_encoding::utf8;
}

text_encoding error_output_encoding()
{
    return text_encoding::utf8;
}
