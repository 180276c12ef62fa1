#include "panel/host/logo_icon.h"

#include <cstdlib>

namespace sf::host {

namespace {

// The tile's corners are rounded with this radius, in pixels.
constexpr int kCornerRadius = 5;
// The sheen runs across the tile where x + y lies in this band.
constexpr int kSheenCentre = 22;
constexpr int kSheenHalfWidth = 4;

struct Channels {
  int r, g, b;
};
constexpr Channels kLight{0xA8, 0xDC, 0xFF};  // the top-left end of the tile
constexpr Channels kDeep{0x12, 0x34, 0x8A};   // the bottom-right end
constexpr Channels kOutline{0x0A, 0x1A, 0x48};

int Mix(int from, int to, int step, int steps) { return from + (to - from) * step / steps; }

Channels MixChannels(Channels from, Channels to, int step, int steps) {
  return {Mix(from.r, to.r, step, steps), Mix(from.g, to.g, step, steps), Mix(from.b, to.b, step, steps)};
}

uint32_t Pack(Channels c) {
  return (static_cast<uint32_t>(c.r) << 16) | (static_cast<uint32_t>(c.g) << 8) | static_cast<uint32_t>(c.b);
}

// How far (x, y) lies inside a corner's rounding, along each axis.
int CornerDistance(int v) {
  if (v < kCornerRadius) return kCornerRadius - v;
  if (v > kLogoSize - 1 - kCornerRadius) return v - (kLogoSize - 1 - kCornerRadius);
  return 0;
}

bool OnOutline(int x, int y) {
  return !LogoCovers(x - 1, y) || !LogoCovers(x + 1, y) || !LogoCovers(x, y - 1) || !LogoCovers(x, y + 1);
}

void PutLE(std::vector<uint8_t>& out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

bool LogoCovers(int x, int y) {
  if (x < 0 || y < 0 || x >= kLogoSize || y >= kLogoSize) return false;
  const int cx = CornerDistance(x);
  const int cy = CornerDistance(y);
  return cx * cx + cy * cy <= kCornerRadius * kCornerRadius;
}

uint32_t LogoPixel(int x, int y) {
  if (!LogoCovers(x, y)) return 0;
  if (OnOutline(x, y)) return Pack(kOutline);
  const Channels base = MixChannels(kLight, kDeep, x + y, 2 * (kLogoSize - 1));
  // The sheen lightens the tile towards white, most at the band's centre.
  const int distance = std::abs(x + y - kSheenCentre);
  if (distance >= kSheenHalfWidth) return Pack(base);
  return Pack(MixChannels(base, Channels{0xFF, 0xFF, 0xFF}, kSheenHalfWidth - distance, kSheenHalfWidth + 1));
}

std::vector<uint8_t> LogoIconFile() {
  constexpr uint32_t kHeaderSize = 40;
  constexpr uint32_t kColorRow = kLogoSize * 3;  // 96 bytes, already a multiple of 4
  constexpr uint32_t kMaskRow = 4;               // 32 bits, padded to 32
  constexpr uint32_t kImageSize = kHeaderSize + kLogoSize * (kColorRow + kMaskRow);
  constexpr uint32_t kImageOffset = 6 + 16;
  std::vector<uint8_t> out;
  out.reserve(kImageOffset + kImageSize);
  // The icon directory with its one entry.
  PutLE(out, 0, 2);
  PutLE(out, 1, 2);
  PutLE(out, 1, 2);
  out.insert(out.end(), {kLogoSize, kLogoSize, 0, 0});
  PutLE(out, 1, 2);   // planes
  PutLE(out, 24, 2);  // bits per pixel
  PutLE(out, kImageSize, 4);
  PutLE(out, kImageOffset, 4);
  // The image's header: its height counts the colour image and the mask.
  PutLE(out, kHeaderSize, 4);
  PutLE(out, kLogoSize, 4);
  PutLE(out, 2 * kLogoSize, 4);
  PutLE(out, 1, 2);
  PutLE(out, 24, 2);
  for (int i = 0; i < 6; ++i) PutLE(out, 0, 4);  // no compression, sizes and palette left to the reader
  // Rows bottom-up, blue first; then the mask, 1 where the icon is transparent.
  for (int y = kLogoSize - 1; y >= 0; --y)
    for (int x = 0; x < kLogoSize; ++x) PutLE(out, LogoPixel(x, y), 3);
  for (int y = kLogoSize - 1; y >= 0; --y) {
    uint32_t bits = 0;
    for (int x = 0; x < kLogoSize; ++x)
      if (!LogoCovers(x, y)) bits |= 0x80000000u >> x;
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  }
  return out;
}

Ref<Picture> LoadLogoIcon() { return LoadPicture(LogoIconFile()); }

}  // namespace sf::host
