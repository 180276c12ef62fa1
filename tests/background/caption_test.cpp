// The caption renderer: placement, decoration copies and their colours, the
// text colour put back, and the text rules of DrawTextA that it relies on.
//
// Drawings are checked against DrawTextA or TextOutA of the same text at
// the rectangle where the caption should be, on a second canvas, so that a
// test pins where and in what colour the caption goes rather than the
// rasteriser's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "background/caption.h"
#include "borders/border_colors.h"
#include "platform/base/numerics.h"
#include "platform/gdi/font.h"
#include "platform/user/user.h"
#include "platform/user/user_owners.h"
#include "tests/borders/gdi_border_canvas.h"
#include "tests/support/pixel_assert.h"

namespace sf {
namespace {

constexpr Rgb kBackground{0x808080};
constexpr OleColor kButtonText{0x80000012};
constexpr int kLine = 13;  // the line height of DejaVu Sans at 11 pixels

// A memory DC the panel's size with its own 32-bit bitmap, uniform, and a
// DejaVu Sans font of the given height selected; the owners release them.
class Canvas {
 public:
  Canvas(int width, int height, int fontHeight = -11)
      : width_(width),
        height_(height),
        dc_(CreateCompatibleDC(HDC{})),
        bitmap_(CreateBitmap(width, height, 1, 32, nullptr)),
        selectBitmap_(dc_.get(), bitmap_.get()),
        font_(CreateFontA(fontHeight, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "DejaVu Sans")),
        selectFont_(dc_.get(), font_.get()) {
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) SetPixelV(dc(), x, y, kBackground);
  }

  HDC dc() const { return dc_.get(); }
  int width() const { return width_; }
  int height() const { return height_; }
  std::vector<uint32_t> Pixels() const {
    std::vector<uint32_t> out;
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x) out.push_back(GetPixel(dc(), x, y).value);
    return out;
  }
  // The smallest rectangle holding every pixel that is not the background.
  RECT Ink() const {
    RECT r{width_, height_, 0, 0};
    for (int y = 0; y < height_; ++y)
      for (int x = 0; x < width_; ++x)
        if (GetPixel(dc(), x, y) != kBackground)
          r = {std::min(r.left, x), std::min(r.top, y), std::max<int32_t>(r.right, x + 1),
               std::max<int32_t>(r.bottom, y + 1)};
    return r;
  }
  // Draws text as the caption's own drawing calls do, for expectations.
  void DrawAt(const std::string& text, RECT rect, Rgb color) {
    SetTextColor(dc(), color);
    DrawTextA(dc(), text.c_str(), static_cast<int>(text.size()), &rect, DT_SINGLELINE);
  }
  // Draws text in black with TextOutA at (x, y), for expectations.
  void BlackTextAt(int x, int y, const std::string& text) {
    SetTextColor(dc(), Rgb{0x000000});
    TextOutA(dc(), x, y, text.c_str(), static_cast<int>(text.size()));
  }

 private:
  int width_;
  int height_;
  OwnedDC dc_;
  OwnedBitmap bitmap_;
  ScopedSelect selectBitmap_;
  OwnedFont font_;
  ScopedSelect selectFont_;
};

// The draw area as the caption sees it: hDC and ForeColor, whose puts set
// the text colour and are recorded.
class Target : public CaptionTarget {
 public:
  Target(HDC hdc, OleColor foreColor) : hdc_(hdc) { Apply(foreColor); }

  HDC hDC() const override { return hdc_; }
  OleColor get_ForeColor() const override { return foreColor_; }
  void put_ForeColor(OleColor New_ForeColor) override {
    puts.push_back(New_ForeColor);
    Apply(New_ForeColor);
  }

  std::vector<OleColor> puts;

 private:
  void Apply(OleColor color) {
    foreColor_ = color;
    SetTextColor(hdc_, AdjustColor(color, 0));
  }

  HDC hdc_;
  OleColor foreColor_;
};

// The panel: a window for the client rectangle and its scale in twips.
class Panel {
 public:
  Panel(int width, int height, int32_t cushion = 3)
      : window_(CreateWindowEx(HWND{}, 0, 0, width, height)), scale_(width, height), cushion_(cushion) {}

  CaptionPanel inputs() const { return {cushion_, window_.get(), scale_}; }

 private:
  OwnedWindow window_;
  AreaScale scale_;
  int32_t cushion_;
};

// The caption in the standard style, drawn in black on the canvas by a
// panel of the canvas's size.
void DrawBlackCaption(Canvas& on, const std::string& text, int32_t alignment, int32_t cushion = 3) {
  Panel panel(on.width(), on.height(), cushion);
  Target target(on.dc(), OleColor{0x000000});
  DrawCaption(text, target, alignment, sfcStandard, panel.inputs());
}

// w and h of a text as DrawTextA measures it in the canvas's font.
SIZE Measure(const Canvas& canvas, const std::string& text) {
  RECT r{0, 0, 0, 0};
  DrawTextA(canvas.dc(), text.c_str(), static_cast<int>(text.size()), &r, DT_CALCRECT);
  return {r.right, r.bottom};
}

// ---------------------------------------------------------------------------
// Placement
// ---------------------------------------------------------------------------

TEST(CaptionPlacement, NineAlignmentsAndTheCushion) {
  // "Hg" is 15 x 13 pixels in the pinned font.
  static const struct {
    int32_t alignment;
    int W, H, c;
    int left, top;
  } cases[] = {
      {sfaLeftTop, 100, 100, 3, 3, 3},
      {sfaLeftTop, 100, 100, 0, 0, 0},
      {sfaLeftMiddle, 100, 100, 3, 3, 44},  // (100 - 13) / 2 = 43.5
      {sfaLeftMiddle, 100, 98, 3, 3, 42},   // 42.5
      {sfaLeftBottom, 100, 100, 3, 3, 83},  // 100 - 13 - 4
      {sfaLeftBottom, 100, 100, 0, 0, 86},  // 100 - 13 - 1
      {sfaRightTop, 100, 100, 3, 81, 3},    // 100 - 15 - 4
      {sfaRightTop, 100, 100, 0, 84, 0},
      {sfaRightMiddle, 100, 100, 5, 79, 44},
      {sfaRightBottom, 100, 100, 3, 81, 83},
      {sfaCenterTop, 100, 100, 3, 42, 3},      // (100 - 15) / 2 = 42.5
      {sfaCenterTop, 102, 100, 3, 44, 3},      // 43.5
      {sfaCenterMiddle, 100, 100, 9, 42, 44},  // a centred axis ignores the cushion
      {sfaCenterBottom, 100, 60, 3, 42, 43},
      // Any other alignment is centred on both axes.
      {9, 100, 100, 3, 42, 44},
      {-1, 100, 100, 3, 42, 44},
      {1000, 102, 98, 3, 44, 42},
  };
  const std::string text = "Hg";
  for (const auto& c : cases) {
    Canvas got(c.W, c.H);
    Canvas expected(c.W, c.H);
    ASSERT_EQ(Measure(got, text), (SIZE{15, kLine}));
    DrawBlackCaption(got, text, c.alignment, c.c);
    expected.DrawAt(text, {c.left, c.top, c.left + 15, c.top + kLine}, Rgb{0x000000});
    EXPECT_EQ(got.Pixels(), expected.Pixels())
        << "alignment " << c.alignment << ", " << c.W << " x " << c.H << ", cushion " << c.c << ": expected at ("
        << c.left << ", " << c.top << ")";
  }
}

// The vertical halves with a 16-pixel line: top = rnd((H - 16) / 2).
TEST(CaptionPlacement, VerticalCentreRoundsHalvesToEven) {
  static const struct { int H, top; } cases[] = {{101, 42}, {103, 44}, {100, 42}};
  const std::string text = "Hg";
  for (const auto& c : cases) {
    Canvas got(60, c.H, -14);
    Canvas expected(60, c.H, -14);
    const SIZE size = Measure(got, text);
    ASSERT_EQ(size.cy, 16);
    DrawBlackCaption(got, text, sfaLeftMiddle);
    expected.DrawAt(text, {3, c.top, 3 + size.cx, c.top + 16}, Rgb{0x000000});
    EXPECT_EQ(got.Pixels(), expected.Pixels()) << "H " << c.H << ": expected top " << c.top;
  }
}

// At the top c rows stay free, at the bottom c + 1.
TEST(CaptionPlacement, CushionAtTopAndBottom) {
  const std::string text = "Hg";
  for (const int32_t alignment : {sfaLeftTop, sfaLeftBottom}) {
    Canvas got(60, 100, -14);
    DrawBlackCaption(got, text, alignment);
    const RECT ink = got.Ink();
    // The text's rows are 3 to 18 or 80 to 95; its ink lies within them.
    const int top = alignment == sfaLeftTop ? 3 : 80;
    EXPECT_GE(ink.top, top) << "alignment " << alignment;
    EXPECT_LE(ink.bottom, top + 16) << "alignment " << alignment;
  }
}

// Right- and centre-aligned captions wider than the panel start left of
// it and are cut at its left edge; a left-aligned one is cut at the right.
TEST(CaptionPlacement, WiderThanThePanel) {
  const std::string text = "Sheenframe";  // 69 pixels wide
  static const struct {
    int32_t alignment;
    int left;
  } cases[] = {
      {sfaRightTop, -33},   // 40 - 69 - 4
      {sfaCenterTop, -14},  // (40 - 69) / 2 = -14.5
      {sfaLeftTop, 3},
  };
  for (const auto& c : cases) {
    Canvas got(40, 30);
    Canvas expected(40, 30);
    ASSERT_EQ(Measure(got, text).cx, 69);
    DrawBlackCaption(got, text, c.alignment);
    expected.DrawAt(text, {c.left, 3, c.left + 69, 3 + kLine}, Rgb{0x000000});
    EXPECT_EQ(got.Pixels(), expected.Pixels()) << "alignment " << c.alignment;
    const RECT ink = got.Ink();
    if (c.alignment == sfaLeftTop) {
      EXPECT_EQ(ink.right, 40) << "cut at the right edge";
    } else {
      EXPECT_EQ(ink.left, 0) << "cut at the left edge";
    }
  }
}

// ---------------------------------------------------------------------------
// Decoration
// ---------------------------------------------------------------------------

struct Copy {
  int dx, dy;
  bool white;
};

struct StyleCase {
  const char* name;
  int32_t style;
  std::vector<Copy> copies;
};

const StyleCase kStyles[] = {
    {"standard", sfcStandard, {}},
    {"inset_light", sfcInsetLight, {{+1, +1, true}}},
    {"inset_heavy", sfcInsetHeavy, {{-1, -1, false}, {+1, +1, true}}},
    {"raised_light", sfcRaisedLight, {{-1, -1, true}}},
    {"raised_heavy", sfcRaisedHeavy, {{-1, -1, true}, {+1, +1, false}}},
    {"drop_shadow", sfcDropShadow, {{+1, +1, false}}},
    {"style_6", 6, {}},
    {"style_minus_1", -1, {}},
};

void PrintTo(const StyleCase& s, std::ostream* os) { *os << s.name; }

class CaptionStyles : public ::testing::TestWithParam<StyleCase> {};

// Each copy lands at its offset in its colour, under the text, which is
// drawn last in the text colour.
TEST_P(CaptionStyles, CopiesAtTheirOffsetsInTheirColours) {
  const StyleCase& s = GetParam();
  static const uint32_t kForeColors[] = {0x000000, 0x203040, 0xFFFFFF, 0x80000012};
  const std::string text = "Sheen&&frame";
  for (const uint32_t fore : kForeColors) {
    Canvas got(90, 30);
    Canvas expected(90, 30);
    Panel panel(90, 30);
    Target target(got.dc(), OleColor{fore});
    DrawCaption(text, target, sfaLeftTop, s.style, panel.inputs());
    const SIZE size = Measure(expected, text);
    const RECT R{3, 3, 3 + size.cx, 3 + size.cy};
    const Rgb F = AdjustColor(OleColor{fore}, 0);
    for (const Copy& copy : s.copies)
      expected.DrawAt(text, {R.left + copy.dx, R.top + copy.dy, R.right + copy.dx, R.bottom + copy.dy},
                      copy.white ? Rgb{0xFFFFFF} : AdjustColor(OleColor{fore}, +60));
    expected.DrawAt(text, R, F);
    EXPECT_EQ(got.Pixels(), expected.Pixels()) << s.name << ", ForeColor 0x" << std::hex << fore;
  }
}

// The copies' colours in order, then the text colour back exactly: a
// system colour stays the system colour.
TEST_P(CaptionStyles, ForeColorPutsAndRestore) {
  const StyleCase& s = GetParam();
  Canvas canvas(90, 30);
  Panel panel(90, 30);
  Target target(canvas.dc(), kButtonText);
  DrawCaption("Caption", target, sfaCenterMiddle, s.style, panel.inputs());
  std::vector<OleColor> expected;
  for (const Copy& copy : s.copies) expected.push_back(copy.white ? OleColor{0xFFFFFF} : OleColor{0x3C3C3C});
  if (!expected.empty()) expected.push_back(kButtonText);
  EXPECT_EQ(target.puts, expected) << s.name;
  EXPECT_EQ(target.get_ForeColor(), kButtonText) << s.name;
}

// The heavy styles reach one pixel beyond the text on every side, the light
// ones and the drop shadow one pixel on two sides, the standard style not
// at all. The ink box of "|" is measured on its own first.
TEST_P(CaptionStyles, BandAroundTheText) {
  const StyleCase& s = GetParam();
  const std::string text = "H|H";
  Canvas plain(40, 30);
  DrawBlackCaption(plain, text, sfaCenterMiddle);
  Canvas got(40, 30);
  Panel panel(40, 30);
  Target target(got.dc(), OleColor{0x000000});
  DrawCaption(text, target, sfaCenterMiddle, s.style, panel.inputs());
  RECT expected = plain.Ink();
  RECT box = expected;
  for (const Copy& copy : s.copies)
    box = {std::min(box.left, expected.left + copy.dx), std::min(box.top, expected.top + copy.dy),
           std::max(box.right, expected.right + copy.dx), std::max(box.bottom, expected.bottom + copy.dy)};
  EXPECT_EQ(got.Ink(), box) << s.name;
}

std::string StyleName(const ::testing::TestParamInfo<StyleCase>& param) { return param.param.name; }

INSTANTIATE_TEST_SUITE_P(Caption, CaptionStyles, ::testing::ValuesIn(kStyles), StyleName);

TEST(CaptionStyles, ShadeOfBlackAndOfWhite) {
  static const struct {
    uint32_t fore;
    uint32_t shade;
  } cases[] = {{0x000000, 0x3C3C3C}, {0xFFFFFF, 0xFFFFFF}, {0x102030, 0x4C5C6C}, {0x80000012, 0x3C3C3C}};
  for (const auto& c : cases) {
    Canvas canvas(60, 30);
    Panel panel(60, 30);
    Target target(canvas.dc(), OleColor{c.fore});
    DrawCaption("x", target, sfaLeftTop, sfcDropShadow, panel.inputs());
    ASSERT_EQ(target.puts.size(), 2u);
    EXPECT_EQ(target.puts[0], OleColor{c.shade}) << std::hex << "ForeColor 0x" << c.fore;
  }
}

// A changed colour scheme reaches the shade of a system ForeColor.
TEST(CaptionStyles, ShadeFollowsTheSchemeOfASystemForeColor) {
  const int index = COLOR_BTNTEXT;
  const COLORREF color{0x102030};
  SetSysColors(1, &index, &color);
  Canvas canvas(60, 30);
  Panel panel(60, 30);
  Target target(canvas.dc(), kButtonText);
  DrawCaption("x", target, sfaLeftTop, sfcInsetHeavy, panel.inputs());
  ResetSysColors();
  ASSERT_EQ(target.puts.size(), 3u);
  EXPECT_EQ(target.puts[0], OleColor{0x4C5C6C});
  EXPECT_EQ(target.puts[2], kButtonText);
}

// ---------------------------------------------------------------------------
// Text
// ---------------------------------------------------------------------------

TEST(CaptionText, EmptyDrawsNothingInEveryStyle) {
  for (int32_t style = -1; style <= 6; ++style) {
    Canvas canvas(40, 30);
    Panel panel(40, 30);
    Target target(canvas.dc(), kButtonText);
    DrawCaption("", target, sfaCenterMiddle, style, panel.inputs());
    EXPECT_EQ(canvas.Pixels(), std::vector<uint32_t>(40 * 30, 0x808080)) << "style " << style;
    EXPECT_EQ(target.get_ForeColor(), kButtonText) << "style " << style;
  }
}

// Measuring counts the lines; drawing puts the whole text on one line at
// the top of R, cut at the widest line's width.
TEST(CaptionText, LineBreakMeasuresLinesButDrawsOneLine) {
  const std::string text = "a\r\nbbbbbb";
  Canvas got(80, 60);
  Canvas expected(80, 60);
  const SIZE size = Measure(got, text);
  ASSERT_EQ(size.cy, 2 * kLine);
  DrawBlackCaption(got, text, sfaCenterMiddle);
  const int left = RoundHalfEven((80.0 - size.cx) / 2);
  const int top = RoundHalfEven((60.0 - size.cy) / 2);
  expected.DrawAt(text, {left, top, left + size.cx, top + size.cy}, Rgb{0x000000});
  EXPECT_EQ(got.Pixels(), expected.Pixels());
  const RECT ink = got.Ink();
  EXPECT_LE(ink.right, left + size.cx);
  EXPECT_LE(ink.bottom, top + kLine) << "one line only";
}

// "&&" draws one ampersand: the caption looks like TextOutA of "A&B".
TEST(CaptionText, DoubleAmpersandDrawsOne) {
  Canvas got(60, 30);
  Canvas expected(60, 30);
  DrawBlackCaption(got, "A&&B", sfaLeftTop);
  expected.BlackTextAt(3, 3, "A&B");
  EXPECT_EQ(got.Pixels(), expected.Pixels());
}

// A single "&" is not drawn and underlines the letter after it: the caption
// is TextOutA of "File" but for an underline below the F.
TEST(CaptionText, SingleAmpersandUnderlinesTheNextLetter) {
  Canvas got(60, 30);
  Canvas plain(60, 30);
  DrawBlackCaption(got, "&File", sfaLeftTop);
  plain.BlackTextAt(3, 3, "File");
  SIZE f;
  GetTextExtentPoint32A(plain.dc(), "F", 1, &f);
  TEXTMETRICA tm;
  GetTextMetricsA(plain.dc(), &tm);
  int differences = 0;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 60; ++x) {
      if (GetPixel(got.dc(), x, y) == GetPixel(plain.dc(), x, y)) continue;
      ++differences;
      EXPECT_TRUE(x >= 3 && x < 3 + f.cx && y >= 3 + tm.tmAscent) << "pixel (" << x << ", " << y << ")";
    }
  EXPECT_GT(differences, 0) << "no underline";
}

// The renderer has no Enabled among its inputs: a disabled panel draws its
// caption like an enabled one. These are all it reads from the panel.
TEST(CaptionText, ReadsOnlyCushionWindowAndScale) {
  Panel panel(40, 30, 7);
  const CaptionPanel inputs = panel.inputs();
  const auto& [cushion, hwnd, scale] = inputs;
  EXPECT_EQ(cushion, 7);
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(scale.ScaleWidth(), 600.0f);
}

// Non-ASCII captions arrive as UTF-8 and are drawn in Windows-1252.
TEST(CaptionText, Utf8IsDrawnInWindows1252) {
  Canvas got(60, 30);
  Canvas expected(60, 30);
  DrawBlackCaption(got, "caf\xC3\xA9 \xE2\x82\xAC", sfaLeftTop);  // "café €"
  expected.BlackTextAt(3, 3, "caf\xE9 \x80");
  EXPECT_EQ(got.Pixels(), expected.Pixels());
}

}  // namespace
}  // namespace sf
