// The two PNG encoders behind png_writer.h (internal to platform/gdi).
//
// Both read the picture a row at a time as 32-bit words 0xAARRGGBB, the
// layout of a colour bitmap's memory, so that a bitmap's own rows go to the
// encoder without a packed copy of the frame; the alpha byte is read only
// for an RGBA picture.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/png_writer.h"

namespace sf::gdi {

class PngRows {
 public:
  PngRows(int32_t width, int32_t height, bool hasAlpha) : width_(width), height_(height), hasAlpha_(hasAlpha) {}
  virtual ~PngRows() = default;
  PngRows(const PngRows&) = delete;
  PngRows& operator=(const PngRows&) = delete;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  bool HasAlpha() const { return hasAlpha_; }
  // Row y, either the source's own memory or written into scratch (Width()
  // words), which the caller provides.
  virtual const uint32_t* Row(int32_t y, uint32_t* scratch) const = 0;

 private:
  int32_t width_, height_;
  bool hasAlpha_;
};

// The file with one fixed filter (each row less the row above it) and
// libdeflate's light compression: PngCompression::Fast.
std::vector<uint8_t> EncodeFastPng(const PngRows& rows);

// The file as libpng writes it with its own settings (Default) or its most
// thorough ones (Small). Empty when libpng fails.
std::vector<uint8_t> EncodeLibpng(const PngRows& rows, PngCompression compression);

}  // namespace sf::gdi
