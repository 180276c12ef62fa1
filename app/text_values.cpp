#include "app/text_values.h"

#include <cstdint>

#include "app/command.h"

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

PictureSize ParsePictureSize(std::string_view option, std::string_view text) {
  const size_t x = text.find('x');
  PictureSize size;
  const bool ok = x != std::string_view::npos && ParseWhole(text.substr(0, x), &size.width) &&
                  ParseWhole(text.substr(x + 1), &size.height) && size.width >= 1 && size.height >= 1 &&
                  size.width <= kMaxPictureSide && size.height <= kMaxPictureSide &&
                  int64_t{size.width} * size.height <= kMaxPicturePixels;
  if (!ok)
    throw UsageError(std::string(option) + " takes WxH, each side 1 to " + std::to_string(kMaxPictureSide) +
                     " pixels and at most 2^26 pixels in all, not " + Quoted(text));
  return size;
}

}  // namespace sf::app
