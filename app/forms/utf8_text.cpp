#include "app/forms/utf8_text.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace sf::app {

uint32_t CodePointAt(std::string_view text, size_t i, size_t length) {
  uint32_t code = static_cast<unsigned char>(text[i]) & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) code = code << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
  return code;
}

bool IsHiddenFormatting(uint32_t code) {
  constexpr std::pair<uint32_t, uint32_t> kRanges[] = {{0x00AD, 0x00AD}, {0x061C, 0x061C}, {0x180E, 0x180E},
                                                       {0x200B, 0x200F}, {0x2028, 0x202E}, {0x2060, 0x2069},
                                                       {0xFEFF, 0xFEFF}};
  return std::any_of(std::begin(kRanges), std::end(kRanges),
                     [&](const auto& r) { return code >= r.first && code <= r.second; });
}

size_t Utf8CharacterAt(std::string_view text, size_t i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  const size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
  if (length == 0 || i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k)
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  uint32_t code = lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) code = code << 6 | (byte(i + k) & 0x3F);
  constexpr uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = code >= kSmallest[length] && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
  return valid && !(code >= 0x80 && code <= 0x9F) ? length : 0;
}

}  // namespace sf::app
