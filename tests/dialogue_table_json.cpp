// Writes the program's texts and the table of dialogues as JSON on standard output, for the web
// edition's browser tests, so that they take both from where the other tests do: an object of
// {texts: {basePrompt, …}, dialogues: [{name, input, output, status}, …]}, each byte of the texts
// a character of the same code (Latin-1), as the program's texts are stored.
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

#include "dialogue_table.hpp"
#include "expected_texts.hpp"

namespace {

std::string quoted(std::string_view bytes)
{
    std::string json = "\"";
    for (const char byte : bytes) {
        const auto code = static_cast<unsigned char>(byte);
        if (code < 0x20U || code >= 0x7FU || byte == '"' || byte == '\\') {
            std::array<char, 8> escape{};
            std::snprintf(escape.data(), escape.size(), "\\u%04x", static_cast<unsigned int>(code));
            json += escape.data();
        } else {
            json += byte;
        }
    }
    return json + '"';
}

// The texts, each named as the page's tests name it.
std::string texts_object()
{
    const std::array<std::pair<std::string_view, std::string_view>, 9> texts = {{
        {"basePrompt", expected::base_prompt},
        {"heightPrompt", expected::height_prompt},
        {"repeatQuestion", expected::repeat_question},
        {"resultLabel", expected::result_label},
        {"notANumber", expected::not_a_number},
        {"notPositive", expected::not_positive},
        {"outputError", expected::output_error},
        {"inputError", expected::input_error},
        {"clearScreen", expected::clear_screen},
    }};
    std::string json = "{\n";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        json += "    " + quoted(texts[i].first) + ": " + quoted(texts[i].second);
        json += i + 1 < texts.size() ? ",\n" : "\n";
    }
    return json + "  }";
}

} // namespace

int main()
{
    std::string json = "{\n  \"texts\": " + texts_object() + ",\n  \"dialogues\": [\n";
    const auto& dialogues = dialogue_table::all_dialogues();
    for (std::size_t i = 0; i < dialogues.size(); ++i) {
        const dialogue_table::dialogue& each = dialogues[i];
        json += "    {\"name\": " + quoted(each.name) + ", \"input\": " + quoted(each.input) +
                ", \"output\": " + quoted(each.output) +
                ", \"status\": " + std::to_string(each.status) + "}";
        json += i + 1 < dialogues.size() ? ",\n" : "\n";
    }
    json += "  ]\n}\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
