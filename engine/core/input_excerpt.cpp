/*
 * Shortens long text for messages, never cutting inside a UTF-8 sequence.
 */
#include "engine/core/input_excerpt.h"

namespace eng {

namespace {

// A byte that continues a UTF-8 sequence (10xxxxxx).
bool continues(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

}  // namespace

std::string excerpt(std::string_view text) {
    if (text.size() <= kExcerptCharacters) return std::string(text);
    size_t characters = 0;
    size_t cut = text.size();
    for (size_t i = 0; i < text.size(); ++i) {
        // A continuation byte at index 0 has no first byte before it, so it counts as a character.
        if (continues(text[i]) && i > 0) continue;
        // The scan goes on past the cut because the message gives the whole length.
        if (characters == kExcerptCharacters) cut = i;
        ++characters;
    }
    if (characters <= kExcerptCharacters) return std::string(text);
    return std::string(text.substr(0, cut)) + "... (" + std::to_string(characters) + " characters)";
}

}  // namespace eng
