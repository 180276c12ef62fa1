// PNG files of pictures the host read from the screen: 8-bit RGB, each
// row unfiltered, the image data as stored deflate blocks, which every PNG
// reader takes (the checksums are zlib's Adler-32 and the PNG's CRC-32).
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace sf::app {

// One 0x00RRGGBB word per pixel, rows top-down.
struct RgbPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

// Writes the picture as a PNG file; false when the file could not take it.
bool WritePngFile(const RgbPicture& picture, std::FILE* file);

}  // namespace sf::app
