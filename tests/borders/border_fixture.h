// A draw area for the border tests: a memory DC with its own 32-bit bitmap,
// exactly the area's size, seen through GdiBorderCanvas (twips unless told
// otherwise), and the control's scale of the same size. Its owners release
// everything, so the leak check after each test stays quiet.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "borders/border_painter.h"
#include "borders/gdi_border_canvas.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/gdi_owners.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {

// Bitmap memory word 0x00RRGGBB of a COLORREF.
constexpr uint32_t WordOf(Rgb c) { return (c.Red() << 16) | (c.Green() << 8) | c.Blue(); }

class DrawArea {
 public:
  DrawArea(int width, int height, Rgb background, int16_t scaleMode = vbTwips)
      : DrawArea(
            width, height, [background](int, int) { return background; }, scaleMode) {}
  DrawArea(int width, int height, const std::function<Rgb(int, int)>& pixel, int16_t scaleMode = vbTwips)
      : width_(width),
        height_(height),
        dc_(CreateCompatibleDC(HDC{})),
        bitmap_(MakeBitmap(width, height, pixel)),
        select_(dc_.get(), bitmap_.get()),
        canvas_(dc_.get(), width, height, scaleMode),
        control_(width, height, scaleMode) {}

  HDC dc() const { return dc_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  GdiBorderCanvas& canvas() { return canvas_; }
  const AreaScale& control() const { return control_; }
  Rgb At(int x, int y) const { return GetPixel(dc(), x, y); }
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) out.push_back(At(x, y).value);
    return out;
  }
  // One character per pixel from the legend, '?' for any other colour.
  std::string Map(const std::vector<std::pair<Rgb, char>>& legend) const {
    std::string s;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        char c = '?';
        for (const auto& [color, ch] : legend)
          if (At(x, y) == color) c = ch;
        s += c;
      }
      s += '\n';
    }
    return s;
  }
  std::string Save(const std::string& name) const { return SaveTestPicture(dc(), name); }

  ClassicBorderTarget Classic(const BorderColorSet& colors) { return {control_, canvas_, colors}; }
  BorderPanel Panel(const BorderColorSet& colors, int32_t appearance, int16_t classic, int32_t bevelWidth = 3,
                    int32_t bevelIntensity = 20) {
    return {control_, canvas_, colors, appearance, classic, bevelWidth, [bevelIntensity] { return bevelIntensity; }};
  }

 private:
  static HBITMAP MakeBitmap(int width, int height, const std::function<Rgb(int, int)>& pixel) {
    std::vector<uint32_t> words;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) words.push_back(WordOf(pixel(x, y)));
    return CreateBitmap(width, height, 1, 32, words.data());
  }

  int width_;
  int height_;
  OwnedDC dc_;
  OwnedBitmap bitmap_;
  ScopedSelect select_;
  GdiBorderCanvas canvas_;
  AreaScale control_;
};

// Four colours that differ from each other and from every test background.
inline constexpr BorderColorSet kTestColors{Rgb{0x102030}, Rgb{0x405060}, Rgb{0x708090}, Rgb{0xAFBFCF}};

}  // namespace sf::test
