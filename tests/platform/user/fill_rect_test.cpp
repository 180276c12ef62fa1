// FillRect: exclusive right and bottom, clipping, empty and reversed
// rectangles, the null brush and the system colour brushes.
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <random>
#include <string>

#include "tests/platform/gdi/canvas.h"
#include "tests/platform/user/user_fixtures.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {
namespace {

// Checks FillRect by painting a small canvas and reading every pixel back, mostly through
// ExpectFilled. That helper works out the expected picture from Rect::Contains, one pixel at a
// time, so the drawing code is held against a plain membership rule. The other tests cover the
// colours a brush resolves to on monochrome surfaces and through the system scheme, the handles
// that are refused, and the state left in the DC. The scheme is shared state, so the test that
// changes it restores it through a scoped owner.
constexpr Rgb kPaper{0x00FF00};
constexpr Rgb kInk{0x3366CC};

// Every pixel of the canvas is ink inside the rectangle and paper outside.
void ExpectFilled(const Canvas& canvas, const Rect& rect, Rgb ink, Rgb paper, const std::string& what) {
  // Walks the whole canvas rather than the rectangle, so ink that spills past an edge is caught,
  // and rectangles far larger than the canvas need no clipping here.
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      EXPECT_TRUE(PixelIs(canvas.dc(), x, y, rect.Contains(x, y) ? ink : paper)) << what;
}

TEST(FillRect, FillsLeftTopUpToButNotIncludingRightBottom) {
  static const struct {
    const char* name;
    Rect rect;
  } cases[] = {
      {"inside", {1, 1, 4, 3}},
      {"one_pixel", {2, 2, 3, 3}},
      {"whole", {0, 0, 6, 5}},
      {"clipped_left_top", {-3, -2, 2, 2}},
      {"clipped_right_bottom", {4, 3, 60, 50}},
      {"everything_and_more", {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
      {"empty_width", {2, 1, 2, 4}},
      {"empty_height", {1, 3, 5, 3}},
      {"reversed_horizontally", {4, 1, 1, 3}},
      {"reversed_vertically", {1, 3, 4, 1}},
      {"outside_right", {6, 0, 9, 5}},
      {"outside_above", {0, -4, 6, 0}},
  };
  for (const auto& c : cases) {
    // A new canvas for each case keeps ink from an earlier rectangle from passing as this one's.
    Canvas canvas(6, 5, 32, kPaper);
    const HBRUSH brush = CreateSolidBrush(kInk);
    // The result is 1 even for empty, reversed and wholly outside rectangles: it reports valid
    // arguments, not painted pixels.
    EXPECT_EQ(FillRect(canvas.dc(), &c.rect, brush), 1) << c.name;
    DeleteObject(brush);
    ExpectFilled(canvas, c.rect, kInk, kPaper, c.name);
  }
}

// Random rectangles around and across bitmaps of odd widths, colour and
// monochrome, against the plain rule: a pixel is filled when it lies in the
// rectangle. Case n is seeded with n, so a failure replays alone.
TEST(FillRect, RandomRectanglesMatchThePixelRule) {
  for (unsigned n = 0; n < 300; ++n) {
    std::mt19937 random(n);
    const int width = std::uniform_int_distribution<int>(1, 40)(random);
    const int height = std::uniform_int_distribution<int>(1, 6)(random);
    // Eight pixels of slack on both sides give corners off the canvas. Left and right are drawn
    // independently, as are top and bottom, so empty and reversed rectangles turn up too.
    std::uniform_int_distribution<int> cx(-8, width + 8), cy(-8, height + 8);
    // Braces evaluate their initialisers from left to right, which fixes the order of the four
    // draws and so the rectangle that a seed produces.
    const Rect rect{cx(random), cy(random), cx(random), cy(random)};
    const bool mono = n % 2 == 1;
    // A monochrome canvas holds only black and white, so odd cases use white ink on black instead
    // of the two colours.
    Canvas canvas(width, height, mono ? 1 : 32, mono ? Rgb{0} : kPaper);
    const Rgb ink = mono ? Rgb{0xFFFFFF} : kInk;
    const HBRUSH brush = CreateSolidBrush(ink);
    FillRect(canvas.dc(), &rect, brush);
    DeleteObject(brush);
    ExpectFilled(canvas, rect, ink, mono ? Rgb{0} : kPaper, "case " + std::to_string(n));
    // One wrong case can fail many pixels, so stop at the first and leave its number readable.
    if (HasFailure()) return;
  }
}

TEST(FillRect, MonochromeTakesTheNearerOfBlackAndWhite) {
  // The expected values agree with IsWhiteInMono: grey 0x80 weighs 128 * 100 = 12800 and just
  // reaches white, 0x7F weighs 12700. Full red weighs 7650, green 15045 and blue 2805.
  static const struct {
    uint32_t color;
    bool white;
  } cases[] = {
      {0x808080, true},                      // exactly half way counts as white
      {0x7F7F7F, false}, {0x0000FF, false},  // pure red is dark
      {0x00FF00, true},                      // pure green is light
      {0xFF0000, false},                     // pure blue is darkest
      {0xFFFFFF, true},
  };
  for (const auto& c : cases) {
    // Starts in the opposite of the expected ink, so a fill that painted nothing would fail.
    Canvas canvas(20, 2, 1, c.white ? Rgb{0} : Rgb{0xFFFFFF});
    const HBRUSH brush = CreateSolidBrush(Rgb{c.color});
    // Columns 3 to 13 begin and end inside a byte of the packed row, so neighbouring bits must
    // survive; row 1 stays paper.
    const Rect rect{3, 0, 14, 1};
    FillRect(canvas.dc(), &rect, brush);
    DeleteObject(brush);
    const Rgb ink = c.white ? Rgb{0xFFFFFF} : Rgb{0};
    const Rgb paper = c.white ? Rgb{0} : Rgb{0xFFFFFF};
    char name[32];
    std::snprintf(name, sizeof name, "colour 0x%06X", c.color);
    ExpectFilled(canvas, rect, ink, paper, name);
  }
}

TEST(FillRect, SystemColourBrushesFollowTheScheme) {
  ScopedColorScheme restore;
  static const struct {
    uint32_t brush;  // COLOR_xxx + 1
    uint32_t color;
  } cases[] = {
      {COLOR_BTNFACE + 1, 0xC0C0C0},
      {COLOR_HIGHLIGHT + 1, 0x800000},
      {COLOR_INFOBK + 1, 0xE1FFFF},
      {COLOR_SCROLLBAR + 1, 0xC0C0C0},
      {26, 0x000000},  // index 25, no colour: black
      {COLOR_MENUBAR + 1, 0xC0C0C0},
  };
  const Rect all{0, 0, 2, 2};
  for (const auto& c : cases) {
    Canvas canvas(2, 2, 32, kPaper);
    // The handle carries a colour index plus one instead of a brush object. The offset keeps index
    // 0, COLOR_SCROLLBAR, apart from the null handle.
    EXPECT_EQ(FillRect(canvas.dc(), &all, HBRUSH{c.brush}), 1) << "brush " << c.brush;
    EXPECT_TRUE(PixelIs(canvas.dc(), 1, 1, Rgb{c.color})) << "brush " << c.brush;
  }
  const int index = COLOR_BTNFACE;
  const COLORREF changed{0x345678};
  SetSysColors(1, &index, &changed);
  Canvas canvas(2, 2, 32, kPaper);
  // The same handle value as in the first case must now paint the new colour, so the scheme is
  // consulted at the time of the fill.
  FillRect(canvas.dc(), &all, HBRUSH{COLOR_BTNFACE + 1});
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 0, changed));
}

TEST(FillRect, NullBrushFillsNothing) {
  Canvas canvas(3, 3, 32, kPaper);
  const Rect all{0, 0, 3, 3};
  // The stock null brush is a valid brush and succeeds, unlike the empty handle HBRUSH{}, which
  // returns 0.
  EXPECT_EQ(FillRect(canvas.dc(), &all, HBRUSH{GetStockObject(NULL_BRUSH)}), 1);
  ExpectFilled(canvas, Rect{}, kInk, kPaper, "null brush");
}

TEST(FillRect, BadArgumentsFailAndPaintNothing) {
  Canvas canvas(3, 3, 32, kPaper);
  const Rect all{0, 0, 3, 3};
  const HBRUSH stale = CreateSolidBrush(kInk);
  DeleteObject(stale);
  const HPEN pen = CreatePen(PS_SOLID, 1, kInk);
  EXPECT_EQ(FillRect(canvas.dc(), &all, stale), 0);
  EXPECT_EQ(FillRect(canvas.dc(), &all, HBRUSH{pen.value}), 0) << "a pen is no brush";
  EXPECT_EQ(FillRect(canvas.dc(), &all, HBRUSH{}), 0);
  // COLOR_MENUBAR is index 30, so 31 is the last system brush value and 32 the first one refused.
  EXPECT_EQ(FillRect(canvas.dc(), &all, HBRUSH{32}), 0) << "past the system colour brushes";
  EXPECT_EQ(FillRect(canvas.dc(), nullptr, HBRUSH{GetStockObject(BLACK_BRUSH)}), 0);
  EXPECT_EQ(FillRect(HDC{}, &all, HBRUSH{GetStockObject(BLACK_BRUSH)}), 0);
  DeleteObject(pen);
  // All the refused calls share this canvas, so one check at the end covers them together.
  ExpectFilled(canvas, Rect{}, kInk, kPaper, "nothing painted");
}

TEST(FillRect, LeavesTheDcsBrushSelected) {
  Canvas canvas(2, 2, 32, kPaper);
  const HGDIOBJ selected = GetCurrentObject(canvas.dc(), OBJ_BRUSH);
  const HBRUSH brush = CreateSolidBrush(kInk);
  const Rect all{0, 0, 2, 2};
  FillRect(canvas.dc(), &all, brush);
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), selected);
  EXPECT_EQ(DeleteObject(brush), 1) << "the brush was never left selected";
}

TEST(FillRect, PaintsIntoAWindowsImage) {
  ScopedWindow window(4, 3);
  const HBRUSH brush = CreateSolidBrush(kInk);
  const Rect rect{1, 1, 3, 2};
  EXPECT_EQ(FillRect(window.dc(), &rect, brush), 1);
  DeleteObject(brush);
  // The expected white outside the rectangle is the window image's starting colour; ink belongs
  // only at (1,1) and (2,1).
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_TRUE(PixelIs(window.dc(), x, y, rect.Contains(x, y) ? kInk : Rgb{0xFFFFFF}));
}

}  // namespace
}  // namespace sf::test
