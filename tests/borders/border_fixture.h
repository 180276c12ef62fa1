// A draw area for the border tests: a test canvas exactly the area's size,
// seen through GdiBorderCanvas (twips unless told otherwise), and the
// control's scale of the same size. The canvas releases everything, so the
// leak check after each test stays quiet.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "borders/border_painter.h"
#include "platform/gdi/gdi.h"
#include "platform/gdi/objects.h"
#include "tests/borders/gdi_border_canvas.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {

class DrawArea {
 public:
  DrawArea(int width, int height, Rgb background, int16_t scaleMode = vbTwips)
      : DrawArea(
            width, height, [background](int, int) { return background; }, scaleMode) {}
  DrawArea(int width, int height, const std::function<Rgb(int, int)>& pixel, int16_t scaleMode = vbTwips)
      : surface_(width, height), canvas_(surface_.dc(), width, height, scaleMode), control_(width, height, scaleMode) {
    std::vector<uint32_t> words;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) words.push_back(gdi::ToPixel(pixel(x, y)));
    SetBitmapBits(surface_.bitmap(), static_cast<DWORD>(words.size() * 4), words.data());
  }

  HDC dc() const { return surface_.dc(); }
  int width() const { return surface_.width(); }
  int height() const { return surface_.height(); }
  GdiBorderCanvas& canvas() { return canvas_; }
  const AreaScale& control() const { return control_; }
  Rgb At(int x, int y) const { return surface_.At(x, y); }
  std::vector<uint32_t> Pixels() const { return surface_.Pixels(); }
  // One character per pixel from the legend, '?' for any other colour.
  std::string Map(const std::vector<std::pair<Rgb, char>>& legend) const { return surface_.Map(legend); }
  std::string Save(const std::string& name) const { return SaveTestPicture(dc(), name); }

  ClassicBorderTarget Classic(const BorderColorSet& colors) { return {control_, canvas_, colors}; }
  BorderPanel Panel(const BorderColorSet& colors, int32_t appearance, int16_t classic, int32_t bevelWidth = 3,
                    int32_t bevelIntensity = 20) {
    return {control_, canvas_, colors, appearance, classic, bevelWidth, [bevelIntensity] { return bevelIntensity; }};
  }

 private:
  Canvas surface_;
  GdiBorderCanvas canvas_;
  AreaScale control_;
};

// Four colours that differ from each other and from every test background.
inline constexpr BorderColorSet kTestColors{Rgb{0x102030}, Rgb{0x405060}, Rgb{0x708090}, Rgb{0xAFBFCF}};

}  // namespace sf::test
