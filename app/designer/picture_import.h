// Pictures a person brings to the designer in a format the picture object
// does not read: a PNG file becomes a BMP file, which LoadPicture then
// decodes with its own checks and limits, and which a saved form embeds.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace sf::app::designer {

// The PNG as a bottom-up BMP file: 24-bit when it is opaque, 32-bit with an
// alpha mask (BITMAPV4HEADER) when any pixel is see-through. Raises
// AutomationError 481 (invalid picture) for data that is no PNG or a
// picture beyond the sizes LoadPicture takes, before its pixels are
// allocated.
std::vector<uint8_t> PngToBmp(std::span<const uint8_t> png);

}  // namespace sf::app::designer
