// The panel's toolbox picture: a small raised panel with a blue gradient and
// a caption bar, drawn as a character map so it can be read and edited here.
#include <array>

#include "typelib/type_library.h"

namespace sf::typelib {

namespace {

// One character per pixel: '#' black edge, 'w' white highlight, 'g' grey
// face, 's' dark grey shadow, '1'..'5' blue gradient from light to dark,
// 't' the caption's white text.
constexpr std::array<std::string_view, kToolboxBitmapHeight> kMap{{
    "wwwwwwwwwwwwwwws",
    "wgggggggggggggs#",
    "wg111111111111s#",
    "wg1tttt1111111s#",
    "wg222222222222s#",
    "wg222222222222s#",
    "wg333333333333s#",
    "wg333333333333s#",
    "wg444444444444s#",
    "wg444444444444s#",
    "wg555555555555s#",
    "wg555555555555s#",
    "wgggggggggggggs#",
    "wsssssssssssss##",
    "s###############",
}};

constexpr uint32_t ColorOf(char c) {
  switch (c) {
    case '#': return 0x000000;
    case 'w': return 0xFFFFFF;
    case 'g': return 0xC0C0C0;
    case 's': return 0x808080;
    case '1': return 0xA8C8F0;
    case '2': return 0x7EA6E0;
    case '3': return 0x5484D0;
    case '4': return 0x2A62C0;
    case '5': return 0x0040B0;
    case 't': return 0xFFFFFF;
    default: return 0xFF00FF;
  }
}

constexpr std::array<uint32_t, size_t{kToolboxBitmapWidth} * kToolboxBitmapHeight> Build() {
  std::array<uint32_t, size_t{kToolboxBitmapWidth} * kToolboxBitmapHeight> out{};
  for (size_t y = 0; y < kToolboxBitmapHeight; ++y)
    for (size_t x = 0; x < kToolboxBitmapWidth; ++x) out[y * kToolboxBitmapWidth + x] = ColorOf(kMap[y][x]);
  return out;
}

constexpr auto kPixels = Build();

static_assert([] {
  for (std::string_view row : kMap)
    if (row.size() != kToolboxBitmapWidth) return false;
  return true;
}());

}  // namespace

std::span<const uint32_t> ToolboxBitmap() { return kPixels; }

}  // namespace sf::typelib
