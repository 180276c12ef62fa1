// The classic painters: the boxes and lines they ask the draw area for, in
// the control's scale units, and what those give on tiny draw areas.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/borders/border_fixture.h"

namespace sf {
namespace {

using test::DrawArea;
using test::kTestColors;

// A draw area that only records what it is asked to draw. Its own scale
// members answer nonsense: the classic painters must take their
// coordinates from the control's.
class RecordingCanvas : public BorderCanvas {
 public:
  struct Call {
    char form;  // 'L' line, 'B' box
    float x1, y1, x2, y2;
    Rgb color;
    friend bool operator==(const Call&, const Call&) = default;
  };

  HDC hDC() const override { return HDC{}; }
  float ScaleWidth() const override { return std::numeric_limits<float>::quiet_NaN(); }
  float ScaleHeight() const override { return std::numeric_limits<float>::quiet_NaN(); }
  int16_t ScaleMode() const override { return -1; }
  float ScaleX(float, int16_t, int16_t) const override { return std::numeric_limits<float>::quiet_NaN(); }
  float ScaleY(float, int16_t, int16_t) const override { return std::numeric_limits<float>::quiet_NaN(); }
  void Line(float x1, float y1, float x2, float y2, Rgb color) override {
    calls.push_back({'L', x1, y1, x2, y2, color});
  }
  void Box(float x1, float y1, float x2, float y2, Rgb color) override {
    calls.push_back({'B', x1, y1, x2, y2, color});
  }

  std::vector<Call> calls;
};

std::string Describe(const std::vector<RecordingCanvas::Call>& calls) {
  std::string s;
  for (const auto& c : calls) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "%c (%g, %g)-(%g, %g) %06X\n", c.form, c.x1, c.y1, c.x2, c.y2, c.color.value);
    s += buf;
  }
  return s;
}

constexpr Rgb kSh = kTestColors.BorderShadow;
constexpr Rgb kDk = kTestColors.BorderDarkShadow;
constexpr Rgb kLt = kTestColors.BorderLight;
constexpr Rgb kHi = kTestColors.BorderHighlight;

enum class Painter { FlatRaised, FlatInset, Raised3D, Inset3D, Etched };

void PaintClassic(const ClassicBorderTarget& target, Painter painter, int32_t offset) {
  switch (painter) {
    case Painter::FlatRaised: return DrawFlatBorderClassic(target, offset, false);
    case Painter::FlatInset: return DrawFlatBorderClassic(target, offset, true);
    case Painter::Raised3D: return Draw3DBorderClassic(target, offset, false);
    case Painter::Inset3D: return Draw3DBorderClassic(target, offset, true);
    case Painter::Etched: return DrawEtchedBorderClassic(target, offset);
  }
}

// A control of 20 x 10 pixels in twips: ScaleWidth 300, ScaleHeight 150.
TEST(ClassicBorder, CallsInTwips) {
  using Call = RecordingCanvas::Call;
  static const struct {
    const char* name;
    Painter painter;
    int32_t offset;
    std::vector<Call> expected;
  } cases[] = {
      {"3d raised",
       Painter::Raised3D,
       0,
       {{'B', 15, 15, 270, 120, kSh},
        {'B', 0, 0, 285, 135, kDk},
        {'L', 0, 0, 285, 0, kHi},
        {'L', 0, 0, 0, 135, kHi},
        {'L', 15, 15, 270, 15, kLt},
        {'L', 15, 15, 15, 120, kLt}}},
      {"3d inset, offset 2",
       Painter::Inset3D,
       2,
       {{'B', 45, 45, 240, 90, kHi},
        {'B', 30, 30, 255, 105, kLt},
        {'L', 30, 30, 255, 30, kDk},
        {'L', 30, 30, 30, 105, kDk},
        {'L', 45, 45, 240, 45, kSh},
        {'L', 45, 45, 45, 90, kSh}}},
      {"etched",
       Painter::Etched,
       0,
       {{'B', 0, 0, 285, 135, kHi}, {'B', 15, 15, 285, 135, kHi}, {'B', 0, 0, 270, 120, kDk}}},
      {"etched, offset 1",
       Painter::Etched,
       1,
       {{'B', 15, 15, 270, 120, kHi}, {'B', 30, 30, 270, 120, kHi}, {'B', 15, 15, 255, 105, kDk}}},
      {"flat raised",
       Painter::FlatRaised,
       0,
       {{'B', 0, 0, 285, 135, kDk}, {'L', 0, 0, 0, 135, kHi}, {'L', 0, 0, 285, 0, kHi}}},
      {"flat inset, offset 3",
       Painter::FlatInset,
       3,
       {{'B', 45, 45, 240, 90, kHi}, {'L', 45, 45, 45, 90, kDk}, {'L', 45, 45, 240, 45, kDk}}},
  };
  const AreaScale control(20, 10, vbTwips);
  for (const auto& c : cases) {
    RecordingCanvas canvas;
    PaintClassic({control, canvas, kTestColors}, c.painter, c.offset);
    EXPECT_EQ(canvas.calls, c.expected) << c.name << ": got\n" << Describe(canvas.calls);
  }
}

// In pixels the coordinates are the pixel numbers themselves.
TEST(ClassicBorder, CallsInPixels) {
  using Call = RecordingCanvas::Call;
  const AreaScale control(20, 10, vbPixels);
  RecordingCanvas canvas;
  Draw3DBorderClassic({control, canvas, kTestColors}, 1, false);
  EXPECT_EQ(canvas.calls, (std::vector<Call>{{'B', 2, 2, 17, 7, kSh},
                                             {'B', 1, 1, 18, 8, kDk},
                                             {'L', 1, 1, 18, 1, kHi},
                                             {'L', 1, 1, 1, 8, kHi},
                                             {'L', 2, 2, 17, 2, kLt},
                                             {'L', 2, 2, 2, 7, kLt}}))
      << Describe(canvas.calls);
}

// Every scale mode lands on the same pixels as twips.
TEST(ClassicBorder, SamePixelsInEveryScaleMode) {
  static const int16_t kModes[] = {vbPixels, vbInches, vbHimetric, vbUser};
  for (const Painter painter :
       {Painter::FlatRaised, Painter::FlatInset, Painter::Raised3D, Painter::Inset3D, Painter::Etched}) {
    DrawArea twips(23, 17, Rgb{0x607080});
    PaintClassic(twips.Classic(kTestColors), painter, 1);
    for (const int16_t mode : kModes) {
      DrawArea other(23, 17, Rgb{0x607080}, mode);
      PaintClassic(other.Classic(kTestColors), painter, 1);
      EXPECT_EQ(other.Pixels(), twips.Pixels()) << "scale mode " << mode << ", painter " << static_cast<int>(painter);
    }
  }
}

// On areas too small for two rings the corner points come out of order or
// coincide. The boxes and lines then fall where they fall (a box of a single
// pixel draws nothing, as GDI outlines it with a line of no length), but
// never outside the area: the bitmap has a margin of three pixels that must
// stay as it was.
TEST(ClassicBorder, TinyAreasDrawNothingOutside) {
  static const struct {
    Painter painter;
    int size;
    const char* expected;
  } cases[] = {
      {Painter::FlatRaised, 1, ".\n"},
      {Painter::FlatRaised, 2,
       "hd\n"
       "dd\n"},
      {Painter::FlatInset, 1, ".\n"},
      {Painter::FlatInset, 2,
       "dh\n"
       "hh\n"},
      {Painter::Raised3D, 1, ".\n"},
      {Painter::Raised3D, 2,
       "hd\n"
       "dl\n"},
      {Painter::Raised3D, 3,
       "hhd\n"
       "h.d\n"
       "ddd\n"},
      {Painter::Inset3D, 1, ".\n"},
      {Painter::Inset3D, 2,
       "dl\n"
       "ls\n"},
      {Painter::Inset3D, 3,
       "ddl\n"
       "d.l\n"
       "lll\n"},
      {Painter::Etched, 1, "d\n"},
      {Painter::Etched, 2,
       "hh\n"
       "hh\n"},
      {Painter::Etched, 3,
       "ddh\n"
       "ddh\n"
       "hhh\n"},
  };
  const std::vector<std::pair<Rgb, char>> legend = {
      {Rgb{0x607080}, '.'}, {kSh, 's'}, {kDk, 'd'}, {kLt, 'l'}, {kHi, 'h'}};
  for (const auto& c : cases) {
    constexpr int kMargin = 3;
    DrawArea bitmap(c.size + kMargin, c.size + kMargin, Rgb{0x607080});
    GdiBorderCanvas area(bitmap.dc(), c.size, c.size);
    const AreaScale control(c.size, c.size);
    PaintClassic({control, area, kTestColors}, c.painter, 0);
    std::string inside;
    for (int y = 0; y < c.size + kMargin; ++y) {
      for (int x = 0; x < c.size + kMargin; ++x) {
        char ch = '?';
        for (const auto& [color, letter] : legend)
          if (bitmap.At(x, y) == color) ch = letter;
        if (x < c.size && y < c.size) {
          inside += ch;
        } else {
          EXPECT_EQ(ch, '.') << "painter " << static_cast<int>(c.painter) << ", " << c.size << " x " << c.size
                             << ": pixel (" << x << ", " << y << ") outside the area was drawn";
        }
      }
      if (y < c.size) inside += '\n';
    }
    EXPECT_EQ(inside, c.expected) << "painter " << static_cast<int>(c.painter) << ", " << c.size << " x " << c.size;
  }
}

}  // namespace
}  // namespace sf
