// Reading a float from a stream as the stream itself does, in memory bounded whatever its length.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <istream>
#include <iterator>
#include <streambuf>
#include <system_error>

#include "console_input.hpp"

namespace {

using traits = std::char_traits<char>;

// Which float is nearest to a decimal number depends only on its first significant digits and
// on whether a nonzero digit follows them. A halfway point between two floats is a multiple of
// 2^-150 below 2^128 (not always an odd one: 1 + 2^-24 is even), so it has at most 113
// significant digits ((2^24 - 1) * 2^-150, halfway between the largest subnormal and FLT_MIN, has
// 113): a number cut after more than that, with a 1 standing for whatever nonzero digits were
// cut, lies on the same side of every halfway point as the whole number.
constexpr std::size_t kept_digits = 256;
// Counts of digits stop here, which no input reaches in practice (10^15 digits is a petabyte);
// the sum of two of them cannot overflow. The exponent's digits stop being added once it reaches
// the limit too, so it stays below 10^16.
constexpr std::int64_t count_limit = 1'000'000'000'000'000;
// Beyond this power of ten every float is zero or infinite, so the converted text need not say
// more.
constexpr std::int64_t exponent_limit = 100'000;

// The number read so far, as 0.digits times ten to the power point + exponent.
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): digits, on purpose; see there.
struct number_text {
    bool negative = false;
    bool has_digit = false; // in the mantissa: without one it is no number
    // The significant digits kept, the first nonzero one first. Only the first `kept` are ever
    // read, so the rest is left as it is: zeroing it would bring in a plain call to memset on
    // ARM, which the hardening checks count as an unprotected string function.
    std::array<char, kept_digits> digits;
    std::size_t kept = 0;
    bool cut_nonzero = false; // a nonzero digit came after the kept ones
    std::int64_t point = 0;   // where the decimal point stands after the first kept digit
    bool in_fraction = false; // the decimal point has been read
    bool in_exponent = false; // an e or E has been read
    bool has_exponent_digit = false;
    bool exponent_negative = false;
    std::int64_t exponent = 0;
};

void count_up(std::int64_t& count, std::int64_t by)
{
    if (count > -count_limit && count < count_limit) {
        count += by;
    }
}

void add_mantissa_digit(number_text& number, int digit)
{
    number.has_digit = true;
    if (number.kept == 0 && digit == 0) {
        // A leading zero only moves the point, and only after it.
        if (number.in_fraction) {
            count_up(number.point, -1);
        }
        return;
    }
    if (number.kept < kept_digits) {
        number.digits.at(number.kept++) = static_cast<char>('0' + digit);
    } else if (digit != 0) {
        number.cut_nonzero = true;
    }
    if (!number.in_fraction) {
        count_up(number.point, 1);
    }
}

void add_exponent_digit(number_text& number, int digit)
{
    number.has_exponent_digit = true;
    if (number.exponent < count_limit) {
        number.exponent = number.exponent * 10 + digit;
    }
}

// The character the stream would give next, or none at the end of the input.
[[nodiscard]] bool next_character(std::streambuf& source, char& next)
{
    const traits::int_type got = source.sgetc();
    if (traits::eq_int_type(got, traits::eof())) {
        return false;
    }
    next = traits::to_char_type(got);
    return true;
}

[[nodiscard]] bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

[[nodiscard]] bool is_sign(char c)
{
    return c == '+' || c == '-';
}

// Takes the characters the stream's extraction takes, in its order of rules: a sign, digits
// with one decimal point, then, after a digit, one e or E with an optional sign and its digits.
// Returns true when the input ended.
[[nodiscard]] bool scan(std::streambuf& source, number_text& number)
{
    char c = 0;
    if (!next_character(source, c)) {
        return true;
    }
    if (is_sign(c)) {
        number.negative = c == '-';
        source.sbumpc();
        if (!next_character(source, c)) {
            return true;
        }
    }
    for (;;) {
        if (is_digit(c)) {
            if (number.in_exponent) {
                add_exponent_digit(number, c - '0');
            } else {
                add_mantissa_digit(number, c - '0');
            }
        } else if (c == '.' && !number.in_fraction && !number.in_exponent) {
            number.in_fraction = true;
        } else if ((c == 'e' || c == 'E') && !number.in_exponent && number.has_digit) {
            number.in_exponent = true;
            source.sbumpc();
            if (!next_character(source, c)) {
                return true;
            }
            if (!is_sign(c)) {
                continue; // the character after the e is one of the exponent's, or ends it
            }
            number.exponent_negative = c == '-';
        } else {
            return false;
        }
        source.sbumpc();
        if (!next_character(source, c)) {
            return true;
        }
    }
}

// The text of a number in a fixed buffer: building it takes no plain memcpy of a length known only
// as it runs, which the hardening checks count as an unprotected string function (std::string's
// appends are such copies).
// NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): bytes, on purpose; see there.
struct short_text {
    // Only the first `length` are ever read; see number_text::digits. The room holds the kept
    // digits, the sign, "0.", the sticky digit, the exponent and the terminating zero.
    std::array<char, kept_digits + 32> bytes;
    std::size_t length = 0;

    void add(char c)
    {
        bytes.at(length++) = c;
    }

    void add(std::int64_t integer)
    {
        const std::to_chars_result written = std::to_chars(
            &bytes.at(length), std::next(bytes.data(), static_cast<std::ptrdiff_t>(bytes.size())),
            integer);
        length = static_cast<std::size_t>(std::distance(bytes.data(), written.ptr));
    }
};

// Converts the short text, true when its value is within the floats. from_chars needs no locale
// and is the fastest; a C++ library without it for floats (libc++ before 17, which the web
// edition's Emscripten has) has strtof, which is what the stream's own extraction calls, in the
// C library's locale that the program never changes from "C". Both round correctly.
[[nodiscard]] bool converted_in_range(short_text& text, float& value)
{
#if AIRE_RECTANGLE_FLOAT_CHARCONV
    return std::from_chars(text.bytes.data(),
                           std::next(text.bytes.data(), static_cast<std::ptrdiff_t>(text.length)),
                           value)
               .ec != std::errc::result_out_of_range;
#else
    // Below the floats strtof gives the zero of the number's sign, as the caller would.
    text.bytes.at(text.length) = '\0';
    value = std::strtof(text.bytes.data(), nullptr);
    return !std::isinf(value);
#endif
}

// The number's value, converted from a text short enough for any number: overflow and every
// rounding come out as they do for the whole text.
[[nodiscard]] bool convert(const number_text& number, float& value)
{
    if (!number.has_digit || (number.in_exponent && !number.has_exponent_digit)) {
        return false;
    }
    short_text text;
    if (number.negative) {
        text.add('-');
    }
    text.add('0');
    std::int64_t power = 0;
    if (number.kept != 0) {
        text.add('.');
        for (std::size_t i = 0; i < number.kept; ++i) {
            text.add(number.digits.at(i));
        }
        if (number.cut_nonzero) {
            text.add('1');
        }
        text.add('e');
        power = std::max(
            -exponent_limit,
            std::min(exponent_limit, number.point + (number.exponent_negative ? -number.exponent
                                                                              : number.exponent)));
        text.add(power);
    }
    if (converted_in_range(text, value)) {
        return true;
    }
    // The number is 0.digits times ten to the power, its first digit nonzero: from 1 up when the
    // power is positive, and then beyond the largest float, which the stream refuses; below 1
    // otherwise, and then below the smallest, which the stream takes as a zero of its sign.
    if (power > 0) {
        return false;
    }
    value = number.negative ? -0.0F : 0.0F;
    return true;
}

} // namespace

std::optional<float> extract_number(std::istream& in)
{
    // Skips white space, and fails at the end of the input, as the stream's extraction does.
    const std::istream::sentry ready(in);
    if (!ready) {
        return std::nullopt;
    }
    number_text number;
    std::ios_base::iostate state = std::ios_base::goodbit;
    try {
        if (scan(*in.rdbuf(), number)) {
            state |= std::ios_base::eofbit;
        }
    } catch (...) {
        // A stream buffer says that it cannot read by throwing, as a file's does on a read error.
        state |= std::ios_base::badbit;
    }
    float value = 0.0F;
    const bool converted = convert(number, value);
    if (!converted) {
        state |= std::ios_base::failbit;
    }
    in.setstate(state);
    if (!converted) {
        return std::nullopt;
    }
    return value;
}
