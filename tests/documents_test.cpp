// The documents that users read say what the program does: the README, the manual page and the
// two read-mes list exactly the exit statuses that the program ends with where they are read,
// and quote its messages as it writes them. The messages are those that the dialogue tests
// check the program against; the statuses are its own two (1 for N, 2 for an input that ended or
// an output that failed) and, on Linux, those a shell reports for the signals that end it.
#include "expected_texts.hpp"

#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <regex>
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
    std::string words = std::regex_replace(std::string(text), std::regex("\\s+"), " ");
    while (!words.empty() && words.back() == ' ') {
        words.pop_back();
    }
    return words;
}

// The document's text as a reader sees it: in the manual page, without its requests, quotes and
// escapes; in the README, without the backquotes of code.
std::string as_read(const document& doc, const std::string& text)
{
    std::string plain = text;
    if (doc.written_in == format::roff) {
        plain = std::regex_replace(plain, std::regex("(^|\\n)\\.[A-Za-z]+ ?"), "$1");
        plain = std::regex_replace(plain, std::regex("\""), "");
        plain = std::regex_replace(plain, std::regex("\\\\[ ~]"), " ");
        plain = std::regex_replace(plain, std::regex("\\\\-"), "-");
        plain = std::regex_replace(plain, std::regex("\\\\[%&]"), "");
        plain = std::regex_replace(plain, std::regex("\\\\e"), "\\");
    } else if (doc.written_in == format::markdown) {
        plain = std::regex_replace(plain, std::regex("`"), "");
    }
    return words_of(plain);
}

// The part of the text from the line that matches `start` to the next line that matches `end`.
std::string section(const std::string& text, const std::regex& start, const std::regex& end)
{
    std::istringstream lines(text);
    std::string line;
    std::string part;
    bool inside = false;
    bool first = false;
    while (std::getline(lines, line)) {
        if (!inside) {
            inside = first = std::regex_search(line, start);
            continue;
        }
        if (!first && std::regex_search(line, end)) {
            break;
        }
        first = false;
        part += line + '\n';
    }
    return part;
}

// The exit statuses that the document lists: the rows of the README's table, the tags of the
// manual page's section, the items of a read-me's.
std::set<int> statuses_listed(const document& doc, const std::string& text)
{
    std::string part;
    std::regex item;
    switch (doc.written_in) {
    case format::markdown:
        part = section(text, std::regex("^## Exit statuses$"), std::regex("^## "));
        item = std::regex("^\\| ([0-9]+) \\|");
        break;
    case format::roff:
        part = section(text, std::regex("^\\.SH \"CODE DE RETOUR\"$"), std::regex("^\\.SH"));
        item = std::regex("^\\.B ([0-9]+)$");
        break;
    case format::plain:
        // Up to the next title, the line above the next row of dashes.
        part = section(text, std::regex("^Codes de retour$"), std::regex("^-{3,}$"));
        item = std::regex("^- ([0-9]+) :");
        break;
    }
    std::set<int> listed;
    std::istringstream lines(part);
    std::string line;
    std::smatch found;
    while (std::getline(lines, line)) {
        if (std::regex_search(line, found, item)) {
            listed.insert(std::stoi(found[1].str()));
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
