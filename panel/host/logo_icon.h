// The product logo: a 32 x 32, 24-bit icon of a rounded tile with a diagonal
// sheen, drawn here rather than shipped as a file. The draw area carries it
// as its MouseIcon, where the About dialog finds it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/ole/picture.h"

namespace sf::host {

inline constexpr int kLogoSize = 32;

// The colour of logo pixel (x, y) as 0x00RRGGBB, and whether it belongs to
// the tile (the corners outside its rounding are transparent).
uint32_t LogoPixel(int x, int y);
bool LogoCovers(int x, int y);

// The icon as the bytes of an ICO file with one 24-bit image and its mask.
std::vector<uint8_t> LogoIconFile();

// A new icon picture of the logo, loaded from LogoIconFile(), so that a
// saved form can carry it like any other icon.
Ref<Picture> LoadLogoIcon();

}  // namespace sf::host
