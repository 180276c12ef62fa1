// What the text tests of GDI and USER share: a canvas whose pixels read back
// as COLORREFs, a logical font selected into a DC for a scope, and the
// comparison of two pictures that names the first differing pixel.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/font_face.h"
#include "tests/platform/gdi/canvas.h"

namespace sf::test {

// The GDI tests' canvas, white unless told otherwise, with its pixels as
// COLORREFs so that the text tests can read their channels.
class FontCanvas : public Canvas {
 public:
  using Canvas::Canvas;

  void Fill(Rgb color) { Clear(color); }
  // Every pixel, row by row.
  std::vector<Rgb> Pixels() const {
    std::vector<Rgb> out;
    for (int y = 0; y < height(); ++y)
      for (int x = 0; x < width(); ++x) out.push_back(At(x, y));
    return out;
  }
};

// A logical font selected into a DC for the scope, deleted after it is
// selected out.
class SelectedFont {
 public:
  SelectedFont(HDC dc, const char* face, int height, int weight = FW_NORMAL, bool italic = false,
               bool underline = false, bool strikeOut = false)
      : dc_(dc),
        font_(CreateFontA(height, 0, 0, 0, weight, italic, underline, strikeOut, ANSI_CHARSET, 0, 0, 0, 0, face)),
        old_(SelectObject(dc, font_)) {}
  ~SelectedFont() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
  }
  SelectedFont(const SelectedFont&) = delete;
  SelectedFont& operator=(const SelectedFont&) = delete;

  HFONT handle() const { return font_; }
  gdi::FontFace& face() const { return gdi::RealizeFont(*gdi::FindFont(font_)); }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

// The first differing pixel of two same-sized images, for a message.
inline ::testing::AssertionResult SameImages(const std::vector<Rgb>& expected, const std::vector<Rgb>& actual,
                                             int width) {
  if (expected.size() != actual.size()) return ::testing::AssertionFailure() << "sizes differ";
  for (size_t i = 0; i < expected.size(); ++i)
    if (expected[i] != actual[i])
      return ::testing::AssertionFailure() << "pixel (" << i % width << ", " << i / width << "): expected 0x"
                                           << std::hex << expected[i].value << ", got 0x" << actual[i].value;
  return ::testing::AssertionSuccess();
}

}  // namespace sf::test
