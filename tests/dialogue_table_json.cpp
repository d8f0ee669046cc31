// Writes the table of dialogues as JSON on standard output, for the web edition's browser tests:
// an array of {name, input, output, status}, each byte of the texts a character of the same code
// (Latin-1), as the program's texts are stored.
#include <array>
#include <cstddef>
#include <cstdio>
#include <string>

#include "dialogue_table.hpp"

namespace {

std::string quoted(const std::string& bytes)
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

} // namespace

int main()
{
    std::string json = "[\n";
    const auto& dialogues = dialogue_table::all_dialogues();
    for (std::size_t i = 0; i < dialogues.size(); ++i) {
        const dialogue_table::dialogue& each = dialogues[i];
        json += "  {\"name\": " + quoted(each.name) + ", \"input\": " + quoted(each.input) +
                ", \"output\": " + quoted(each.output) +
                ", \"status\": " + std::to_string(each.status) + "}";
        json += i + 1 < dialogues.size() ? ",\n" : "\n";
    }
    json += "]\n";
    std::fputs(json.c_str(), stdout);
    return 0;
}
