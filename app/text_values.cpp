#include "app/text_values.h"

#include <cstdint>

namespace sf::app {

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
