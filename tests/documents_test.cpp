// The documents that users read say what the program does: the README, the manual page and the
// read-mes list exactly the exit statuses that the program ends with where they are read,
// and quote its messages as it writes them. The messages are those that the dialogue tests
// check the program against; the statuses are its own two (1 for N, 2 for an input that ended or
// an output that failed) and, on Linux, those a shell reports for the signals that end it.
#include "expected_texts.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// How a document is written, which says where its statuses stand and how its text reads.
enum class format { markdown, roff, plain };

struct document {
    std::string path; // from the top of the sources
    format written_in;
    std::set<int> statuses;
    std::vector<std::string_view> messages;
};

std::string read_source(const std::string& path)
{
    std::ifstream in(std::string(AIRE_RECTANGLE_SOURCE_DIR) + "/" + path, std::ios::binary);
    EXPECT_TRUE(in) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The program's text in UTF-8, as the documents write it.
std::string in_utf8(std::string_view text)
{
    std::string utf8;
    for (const char byte : text) {
        expected::append_utf8(utf8, static_cast<unsigned char>(byte));
    }
    return utf8;
}

// A message as a reader finds it: its blanks, a trailing one included, are one space or a line
// end, however the document breaks its lines.
std::string words_of(std::string_view text)
{
    std::string words;
    for (const char c : text) {
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
        if (!blank) {
            words += c;
        } else if (!words.empty() && words.back() != ' ') {
            words += ' ';
        }
    }
    if (!words.empty() && words.back() == ' ') {
        words.pop_back();
    }
    return words;
}

// A line of the manual page as it reads: without its request, quotes and escapes.
std::string roff_as_read(std::string_view line)
{
    if (!line.empty() && line.front() == '.') {
        const std::size_t blank = line.find(' ');
        line = blank == std::string_view::npos ? std::string_view() : line.substr(blank + 1);
    }
    std::string plain;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            continue;
        }
        if (c != '\\' || i + 1 == line.size()) {
            plain += c;
            continue;
        }
        const char escaped = line[++i];
        if (escaped == ' ' || escaped == '~') {
            plain += ' ';
        } else if (escaped == '-') {
            plain += '-';
        } else if (escaped == 'e') {
            plain += '\\';
        } else if (escaped != '%' && escaped != '&') {
            plain += '\\';
            plain += escaped;
        }
    }
    return plain;
}

std::vector<std::string> lines_of(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        lines.push_back(line);
    }
    return lines;
}

// The document's text as a reader sees it: in the manual page, without its requests, quotes and
// escapes; in the README, without the backquotes of code.
std::string as_read(const document& doc, const std::string& text)
{
    std::string plain;
    for (const std::string& line : lines_of(text)) {
        if (doc.written_in == format::roff) {
            plain += roff_as_read(line);
        } else {
            std::copy_if(line.begin(), line.end(), std::back_inserter(plain), [&](char c) {
                return doc.written_in != format::markdown || c != '`';
            });
        }
        plain += '\n';
    }
    return words_of(plain);
}

bool starts_with(std::string_view text, std::string_view start)
{
    return text.substr(0, start.size()) == start;
}

// The number after `before` at the start of the line, where `after` follows it (or ends the line,
// for an empty `after`).
std::optional<int> number_at_start(std::string_view line, std::string_view before,
                                   std::string_view after)
{
    if (!starts_with(line, before)) {
        return std::nullopt;
    }
    line.remove_prefix(before.size());
    std::size_t digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') {
        ++digits;
    }
    const std::string_view rest = line.substr(digits);
    if (digits == 0 || (after.empty() ? !rest.empty() : !starts_with(rest, after))) {
        return std::nullopt;
    }
    return std::stoi(std::string(line.substr(0, digits)));
}

// The exit statuses that the document lists: the rows of the README's table, the tags of the
// manual page's section, the items of a read-me's, from the section's title to the next title.
std::set<int> statuses_listed(const document& doc, const std::string& text)
{
    std::string_view title;
    std::string_view before;
    std::string_view after;
    switch (doc.written_in) {
    case format::markdown:
        title = "## Exit statuses";
        before = "| ";
        after = " |";
        break;
    case format::roff:
        title = ".SH \"CODE DE RETOUR\"";
        before = ".B ";
        break;
    case format::plain:
        title = "Codes de retour";
        before = "- ";
        after = " :";
        break;
    }
    const auto is_next_title = [&](const std::string& line) {
        switch (doc.written_in) {
        case format::markdown:
            return starts_with(line, "## ");
        case format::roff:
            return starts_with(line, ".SH");
        case format::plain:
            // The row of dashes under a title.
            return line.size() >= 3 && line.find_first_not_of('-') == std::string::npos;
        }
        return false;
    };
    const std::vector<std::string> lines = lines_of(text);
    auto line = std::find(lines.begin(), lines.end(), title);
    EXPECT_NE(line, lines.end()) << "it has no section \"" << title << '"';
    std::set<int> listed;
    if (line == lines.end()) {
        return listed;
    }
    // A read-me's title has its own row of dashes under it.
    line += doc.written_in == format::plain ? 2 : 1;
    for (; line < lines.end() && !is_next_title(*line); ++line) {
        if (const std::optional<int> status = number_at_start(*line, before, after)) {
            listed.insert(*status);
        }
    }
    return listed;
}

// On Linux: N, the end of the input or a failed output, and what a shell reports for Ctrl-C,
// Ctrl-\ and a reader gone. On Windows, the program's own two alone.
const std::set<int> linux_statuses{1, 2, 128 + SIGINT, 128 + SIGQUIT, 128 + SIGPIPE};
const std::set<int> windows_statuses{1, 2};

const std::vector<std::string_view> all_messages{expected::not_a_number, expected::not_positive,
                                                 expected::input_error, expected::output_error};
const std::vector<std::string_view> error_lines{expected::input_error, expected::output_error};

const std::vector<document> documents{
    {"README.md", format::markdown, linux_statuses, all_messages},
    {"docs/aire-rectangle.1.in", format::roff, linux_statuses, all_messages},
    {"packaging/tarball/LISEZMOI.txt.in", format::plain, linux_statuses, error_lines},
    {"packaging/zip/LISEZMOI.txt.in", format::plain, windows_statuses, error_lines},
    {"packaging/msi/LISEZMOI.txt.in", format::plain, windows_statuses, error_lines},
};

TEST(documents, list_exactly_the_exit_statuses_of_the_program_where_they_are_read)
{
    for (const document& doc : documents) {
        SCOPED_TRACE(doc.path);
        EXPECT_EQ(statuses_listed(doc, read_source(doc.path)), doc.statuses);
    }
}

TEST(documents, quote_the_messages_as_the_program_writes_them)
{
    for (const document& doc : documents) {
        SCOPED_TRACE(doc.path);
        const std::string text = as_read(doc, read_source(doc.path));
        for (const std::string_view message : doc.messages) {
            const std::string quoted = words_of(in_utf8(message));
            EXPECT_NE(text.find(quoted), std::string::npos)
                << "it does not quote \"" << quoted << '"';
        }
    }
}

} // namespace
