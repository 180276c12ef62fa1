#include "app/text_values.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace sf::app {

bool SameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

std::optional<OleColor> ParseColorText(std::string_view text) {
  uint32_t v = 0;
  if (text.size() == 7 && text[0] == '#' && ParseWhole(text.substr(1), &v, 16))
    return OleColor(Rgb::FromChannels(v >> 16, v >> 8, v));
  const bool hex = text.size() >= 3 && text.size() <= 10 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
  if (hex && ParseWhole(text.substr(2), &v, 16)) return OleColor(v);
  return std::nullopt;
}

}  // namespace sf::app
