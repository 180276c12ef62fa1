// MoveToEx and LineTo: the pixel rule, its end point and tie breaking, and
// clipping that never changes which pixels a line sets.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "tests/platform/gdi/canvas.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {
namespace {

constexpr Rgb kWhite{0xFFFFFF};
constexpr Rgb kInk{0x3366CC};

using Pixels = std::vector<std::pair<int, int>>;

// Checks that exactly `expected` carry the ink and everything else is white.
void ExpectOnly(const Canvas& canvas, const Pixels& expected, const std::string& what) {
  const std::set<std::pair<int, int>> wanted(expected.begin(), expected.end());
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x)
      EXPECT_TRUE(PixelIs(canvas.dc(), x, y, wanted.count({x, y}) ? kInk : kWhite)) << what;
}

void DrawLine(HDC dc, int x0, int y0, int x1, int y1) {
  MoveToEx(dc, x0, y0, nullptr);
  LineTo(dc, x1, y1);
}

// The reference rule, one pixel at a time with no running error term: the
// i-th pixel is i steps along the longer axis, and its other coordinate is
// the line's exact one there rounded to the nearest integer, exact halves to
// the smaller coordinate. Pixels whose major coordinate falls inside
// [0, majorLimit) are found by direct solution, so lines of any length cost
// only the bitmap.
__extension__ typedef __int128 Int128;

Int128 CeilDiv(Int128 a, Int128 b) {  // b > 0
  const Int128 q = a / b;
  return q * b < a ? q + 1 : q;
}

Pixels ReferenceLine(int64_t x0, int64_t y0, int64_t x1, int64_t y1, int width, int height) {
  const int64_t dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
  const int64_t L = xMajor ? (dx < 0 ? -dx : dx) : (dy < 0 ? -dy : dy);
  const int64_t minorDelta = xMajor ? dy : dx;  // signed
  const int64_t majorStart = xMajor ? x0 : y0, minorStart = xMajor ? y0 : x0;
  const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int majorLimit = xMajor ? width : height, minorLimit = xMajor ? height : width;
  Pixels out;
  if (L == 0) return out;
  for (int64_t c = 0; c < majorLimit; ++c) {
    const int64_t i = (c - majorStart) * majorSign;
    if (i < 0 || i >= L) continue;
    // The exact minor coordinate is minorStart + i * minorDelta / L; the
    // pixel is the smallest integer not below it minus one half.
    const Int128 minor = CeilDiv(2 * Int128{minorStart} * L + 2 * Int128{i} * minorDelta - L, 2 * Int128{L});
    if (minor < 0 || minor >= minorLimit) continue;
    const int a = static_cast<int>(c), b = static_cast<int>(minor);
    out.push_back(xMajor ? std::make_pair(a, b) : std::make_pair(b, a));
  }
  return out;
}

// ---------------------------------------------------------------------------
// The rule on a tiny bitmap
// ---------------------------------------------------------------------------

TEST(LineTo, PixelsOfEveryOctantAndTheEndPointRule) {
  // Ties (exact halves) occur at steps 1 and 3 of every 4 x 2 line; they go
  // to the smaller coordinate, so they stay on the start's row or column
  // where the minor axis runs down or right and take the step where it runs
  // up or left.
  static const struct {
    const char* name;
    int x0, y0, x1, y1;
    Pixels pixels;
  } cases[] = {
      {"octant_east_south", 6, 6, 10, 8, {{6, 6}, {7, 6}, {8, 7}, {9, 7}}},
      {"octant_south_east", 6, 6, 8, 10, {{6, 6}, {6, 7}, {7, 8}, {7, 9}}},
      {"octant_south_west", 6, 6, 4, 10, {{6, 6}, {5, 7}, {5, 8}, {4, 9}}},
      {"octant_west_south", 6, 6, 2, 8, {{6, 6}, {5, 6}, {4, 7}, {3, 7}}},
      {"octant_west_north", 6, 6, 2, 4, {{6, 6}, {5, 5}, {4, 5}, {3, 4}}},
      {"octant_north_west", 6, 6, 4, 2, {{6, 6}, {5, 5}, {5, 4}, {4, 3}}},
      {"octant_north_east", 6, 6, 8, 2, {{6, 6}, {6, 5}, {7, 4}, {7, 3}}},
      {"octant_east_north", 6, 6, 10, 4, {{6, 6}, {7, 5}, {8, 5}, {9, 4}}},
      // The same pixels as octant_east_south drawn forwards, but for the end
      // point each leaves out.
      {"backwards_sets_the_same_pixels", 10, 8, 6, 6, {{10, 8}, {9, 7}, {8, 7}, {7, 6}}},
      {"thirds", 0, 0, 3, 1, {{0, 0}, {1, 0}, {2, 1}}},
      {"fifths", 0, 0, 5, 2, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}},
      {"steep_fifths", 1, 0, 3, 5, {{1, 0}, {1, 1}, {2, 2}, {2, 3}, {3, 4}}},
      {"diagonal", 1, 1, 4, 4, {{1, 1}, {2, 2}, {3, 3}}},
      {"anti_diagonal", 4, 1, 1, 4, {{4, 1}, {3, 2}, {2, 3}}},
      {"horizontal", 2, 3, 6, 3, {{2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {"horizontal_backwards", 6, 3, 2, 3, {{6, 3}, {5, 3}, {4, 3}, {3, 3}}},
      {"vertical_upwards", 3, 6, 3, 2, {{3, 6}, {3, 5}, {3, 4}, {3, 3}}},
      {"one_step", 3, 3, 4, 3, {{3, 3}}},
      {"one_diagonal_step", 3, 3, 4, 4, {{3, 3}}},
      {"zero_length", 3, 3, 3, 3, {}},
  };
  for (const auto& c : cases) {
    Canvas canvas(12, 12);
    ScopedObject pen(canvas.dc(), SolidPen(kInk));
    DrawLine(canvas.dc(), c.x0, c.y0, c.x1, c.y1);
    ExpectOnly(canvas, c.pixels, c.name);
    // The table and the reference rule agree, so the random tests below
    // check the same rule.
    Pixels reference = ReferenceLine(c.x0, c.y0, c.x1, c.y1, 12, 12);
    EXPECT_EQ(std::set(reference.begin(), reference.end()), std::set(c.pixels.begin(), c.pixels.end())) << c.name;
  }
}

TEST(LineTo, MovesThePositionAndUsesThePenColour) {
  Canvas canvas(8, 8);
  ScopedObject pen(canvas.dc(), SolidPen(kInk));
  POINT previous{-1, -1};
  EXPECT_TRUE(MoveToEx(canvas.dc(), 1, 2, &previous));
  EXPECT_EQ(previous, (POINT{0, 0}));  // a new DC starts at the origin
  EXPECT_TRUE(LineTo(canvas.dc(), 5, 2));
  EXPECT_TRUE(LineTo(canvas.dc(), 5, 6));  // continues from (5, 2)
  MoveToEx(canvas.dc(), 0, 0, &previous);
  EXPECT_EQ(previous, (POINT{5, 6}));
  ExpectOnly(canvas, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {5, 3}, {5, 4}, {5, 5}}, "two segments");
}

TEST(LineTo, NullPenDrawsNothingButMoves) {
  Canvas canvas(8, 8);
  SelectObject(canvas.dc(), GetStockObject(NULL_PEN));
  DrawLine(canvas.dc(), 0, 0, 7, 5);
  POINT previous{};
  MoveToEx(canvas.dc(), 0, 0, &previous);
  EXPECT_EQ(previous, (POINT{7, 5}));
  ExpectOnly(canvas, {}, "null pen");
  SelectObject(canvas.dc(), GetStockObject(BLACK_PEN));
}

TEST(LineTo, FailsOnAHandleThatIsNotADC) {
  Canvas canvas(4, 4);
  EXPECT_FALSE(MoveToEx(HDC{canvas.bitmap().value}, 0, 0, nullptr));
  EXPECT_FALSE(LineTo(HDC{}, 3, 3));
  EXPECT_FALSE(LineTo(HDC{0x7FFF1234}, 3, 3));
}

TEST(LineTo, DrawsIntoMonochromeBitmaps) {
  // White pen into a black monochrome bitmap: ink bits become 1.
  Canvas canvas(20, 6, 1, Rgb{0});
  ScopedObject pen(canvas.dc(), SolidPen(Rgb{0xE0E0E0}));
  DrawLine(canvas.dc(), -3, 1, 19, 4);
  const Pixels expected = ReferenceLine(-3, 1, 19, 4, 20, 6);
  const std::set<std::pair<int, int>> wanted(expected.begin(), expected.end());
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 20; ++x)
      EXPECT_TRUE(PixelIs(canvas.dc(), x, y, wanted.count({x, y}) ? kWhite : Rgb{0})) << x << "," << y;
}

// ---------------------------------------------------------------------------
// Clipping
// ---------------------------------------------------------------------------

TEST(LineTo, VerticalLineThroughTheWholeBitmap) {
  // The gradient's sweep draws (x, 97) -> (x, -47) on a 100 x 50 area: every
  // row of the column, nothing else.
  Canvas canvas(100, 50);
  ScopedObject pen(canvas.dc(), SolidPen(kInk));
  DrawLine(canvas.dc(), 37, 97, 37, -47);
  Pixels column;
  for (int y = 0; y < 50; ++y) column.push_back({37, y});
  ExpectOnly(canvas, column, "(37, 97) -> (37, -47)");
}

TEST(LineTo, LinesAcrossTheWhole32BitPlane) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  static const struct {
    const char* name;
    int x0, y0, x1, y1;
  } cases[] = {
      {"main_diagonal", kMin, kMin, kMax, kMax},
      {"shallow_step_at_zero", kMin, 0, kMax, 1},
      {"steep_step_at_zero", 0, kMin, 1, kMax},
      {"shallow_backwards", kMax, 9, kMin, -3},
      {"steep_backwards", 7, kMax, 2, kMin},
      {"far_corner_to_inside", kMax, kMin, 5, 7},
      {"horizontal", kMax, 4, kMin, 4},
      {"vertical", 3, kMin, 3, kMax},
      {"missing_the_bitmap", kMin, kMin + 5, kMax, kMin + 1000},
  };
  for (const auto& c : cases) {
    Canvas canvas(24, 16);
    ScopedObject pen(canvas.dc(), SolidPen(kInk));
    DrawLine(canvas.dc(), c.x0, c.y0, c.x1, c.y1);
    ExpectOnly(canvas, ReferenceLine(c.x0, c.y0, c.x1, c.y1, 24, 16), c.name);
  }
}

// Case n of the random tests: a seeded generator, replayable alone.
struct RandomLine {
  int x0, y0, x1, y1;
};
RandomLine MakeRandomLine(uint32_t seed, int spread) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> coordinate(-spread, spread);
  return {coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
}

TEST(LineTo, ClippingNeverChangesThePixels) {
  // The same line on a 30 x 20 bitmap and, shifted by (150, 150), entirely
  // inside a 360 x 360 one: the small bitmap must equal the big one's window.
  constexpr int kOffset = 150;
  for (uint32_t n = 0; n < 400; ++n) {
    const RandomLine l = MakeRandomLine(n, 140);
    Canvas small(30, 20);
    Canvas big(360, 360);
    {
      ScopedObject smallPen(small.dc(), SolidPen(kInk));
      ScopedObject bigPen(big.dc(), SolidPen(kInk));
      DrawLine(small.dc(), l.x0, l.y0, l.x1, l.y1);
      DrawLine(big.dc(), l.x0 + kOffset, l.y0 + kOffset, l.x1 + kOffset, l.y1 + kOffset);
    }
    ASSERT_EQ(small.Pixels(), big.Window(kOffset, kOffset, 30, 20))
        << "case " << n << ": (" << l.x0 << ", " << l.y0 << ") -> (" << l.x1 << ", " << l.y1 << ")";
  }
}

TEST(LineTo, ReversedLinesSetTheSamePixels) {
  // Drawn from either end, a line sets the same pixels but for the end point
  // each leaves out: here both end points are added, on separate bitmaps.
  for (uint32_t n = 0; n < 300; ++n) {
    const RandomLine l = MakeRandomLine(3000 + n, n % 2 ? 30 : 3000);
    Canvas forward(40, 30);
    Canvas backward(40, 30);
    {
      ScopedObject forwardPen(forward.dc(), SolidPen(kInk));
      ScopedObject backwardPen(backward.dc(), SolidPen(kInk));
      DrawLine(forward.dc(), l.x0, l.y0, l.x1, l.y1);
      DrawLine(backward.dc(), l.x1, l.y1, l.x0, l.y0);
      SetPixelV(forward.dc(), l.x1, l.y1, kInk);
      SetPixelV(backward.dc(), l.x0, l.y0, kInk);
    }
    ASSERT_EQ(forward.Pixels(), backward.Pixels())
        << "case " << n << ": (" << l.x0 << ", " << l.y0 << ") -> (" << l.x1 << ", " << l.y1 << ")";
  }
}

TEST(LineTo, MatchesTheReferenceRuleAtAnyScale) {
  // Random lines at three spreads, the last reaching across the 32-bit
  // plane, against the one-pixel-at-a-time rule; colour and monochrome.
  static const int spreads[] = {40, 5000, std::numeric_limits<int>::max()};
  for (uint32_t n = 0; n < 300; ++n) {
    const RandomLine l = MakeRandomLine(1000 + n, spreads[n % 3]);
    const int bpp = n % 5 == 0 ? 1 : 32;
    Canvas canvas(32, 24, bpp, bpp == 1 ? Rgb{0} : kWhite);
    ScopedObject pen(canvas.dc(), SolidPen(bpp == 1 ? kWhite : kInk));
    DrawLine(canvas.dc(), l.x0, l.y0, l.x1, l.y1);
    const Pixels expected = ReferenceLine(l.x0, l.y0, l.x1, l.y1, 32, 24);
    const std::set<std::pair<int, int>> wanted(expected.begin(), expected.end());
    const Rgb ink = bpp == 1 ? kWhite : kInk, paper = bpp == 1 ? Rgb{0} : kWhite;
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_TRUE(PixelIs(canvas.dc(), x, y, wanted.count({x, y}) ? ink : paper))
            << "case " << n << ": (" << l.x0 << ", " << l.y0 << ") -> (" << l.x1 << ", " << l.y1 << ")";
  }
}

}  // namespace
}  // namespace sf::test
