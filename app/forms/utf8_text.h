// UTF-8 as the host's texts read it: which bytes make a character, and
// which characters are not seen but change what is seen. Messages
// (message_text.h) and file names (file_names.h) both judge text by it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace sf::app {

// The length of the UTF-8 sequence at text[i] that is a character outside
// the C1 controls, or 0.
size_t Utf8CharacterAt(std::string_view text, size_t i);

// The code point of the UTF-8 sequence of that length at text[i].
uint32_t CodePointAt(std::string_view text, size_t i, size_t length);

// Characters that are not seen but change what is seen: the marks,
// embeddings, overrides and isolates that reorder text (U+202E shows what
// follows backwards), and the spaces and joiners of no width.
bool IsHiddenFormatting(uint32_t code);

}  // namespace sf::app
