// The 24-bit BMP files the host tests write for panels to load: the
// header every reader takes (BITMAPINFOHEADER), the bottom row first, each
// row padded to four bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <vector>

namespace sf::app {

// Appends v as that many bytes, least significant first, as BMP and ICO
// files store their numbers.
inline void PutLe(std::vector<uint8_t>& b, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A file of width x height pixels, pixel(x, y) giving each one as
// 0x00RRGGBB, with y counted from the top.
template <class Pixel>
std::vector<uint8_t> Bmp24(int32_t width, int32_t height, Pixel pixel) {
  const uint32_t stride = (static_cast<uint32_t>(width) * 3 + 3) & ~3u;
  std::vector<uint8_t> b = {'B', 'M'};
  PutLe(b, 54 + stride * static_cast<uint32_t>(height), 4);
  PutLe(b, 0, 4);
  PutLe(b, 54, 4);
  for (const uint32_t v : {40u, static_cast<uint32_t>(width), static_cast<uint32_t>(height)}) PutLe(b, v, 4);
  PutLe(b, 1, 2);
  PutLe(b, 24, 2);
  for (int i = 0; i < 6; ++i) PutLe(b, 0, 4);
  for (int32_t y = height - 1; y >= 0; --y) {
    for (int32_t x = 0; x < width; ++x) PutLe(b, pixel(x, y), 3);
    for (uint32_t pad = static_cast<uint32_t>(width) * 3; pad < stride; ++pad) b.push_back(0);
  }
  return b;
}

template <class Pixel>
void WriteBmp24(const std::filesystem::path& path, int32_t width, int32_t height, Pixel pixel) {
  const std::vector<uint8_t> b = Bmp24(width, height, pixel);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(b.data()), std::streamsize(b.size()));
}

}  // namespace sf::app
