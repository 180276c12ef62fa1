// The bevel: rings from the inside out, an amount that grows by
// BevelIntensity (read again after every ring), and its edge cases.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "tests/borders/border_fixture.h"

namespace sf {
namespace {

using test::DrawArea;

std::function<int32_t()> Constant(int32_t v) {
  return [v] { return v; };
}

// The colour of the top-left half and the bottom-right half of the ring at
// each inset, read at the middle of its top and bottom rows.
struct RingShades {
  std::vector<uint32_t> topLeft;
  std::vector<uint32_t> bottomRight;
};
RingShades ReadRings(const DrawArea& area, int rings) {
  RingShades out;
  for (int d = 0; d < rings; ++d) {
    out.topLeft.push_back(area.At(area.width() / 2, d).value);
    out.bottomRight.push_back(area.At(area.width() / 2, area.height() - 1 - d).value);
  }
  return out;
}

TEST(Bevel, RaisedAndInsetOnMidGrey) {
  const std::vector<uint32_t> light = {0xD0D0D0, 0xBCBCBC, 0xA8A8A8, 0x949494};
  const std::vector<uint32_t> dark = {0x303030, 0x444444, 0x585858, 0x6C6C6C};
  static const struct {
    bool inset;
    const std::vector<uint32_t>& topLeft;
    const std::vector<uint32_t>& bottomRight;
  } cases[] = {{false, light, dark}, {true, dark, light}};
  for (const auto& c : cases) {
    DrawArea area(12, 10, Rgb{0x808080});
    DrawBevelBorder(area.canvas(), Constant(20), 0, 3, c.inset);
    const RingShades rings = ReadRings(area, 4);
    EXPECT_EQ(rings.topLeft, c.topLeft) << "inset " << c.inset;
    EXPECT_EQ(rings.bottomRight, c.bottomRight) << "inset " << c.inset;
    // The whole picture: top and left edges light, bottom and right dark,
    // the inside untouched.
    const std::vector<std::pair<Rgb, char>> legend = {
        {Rgb{0x808080}, '.'},         {Rgb{c.topLeft[0]}, 'A'},     {Rgb{c.topLeft[1]}, 'B'},
        {Rgb{c.topLeft[2]}, 'C'},     {Rgb{c.topLeft[3]}, 'D'},     {Rgb{c.bottomRight[0]}, 'a'},
        {Rgb{c.bottomRight[1]}, 'b'}, {Rgb{c.bottomRight[2]}, 'c'}, {Rgb{c.bottomRight[3]}, 'd'},
    };
    EXPECT_EQ(area.Map(legend),
              "AAAAAAAAAAAA\n"
              "ABBBBBBBBBBa\n"
              "ABCCCCCCCCba\n"
              "ABCDDDDDDcba\n"
              "ABCD....dcba\n"
              "ABCD....dcba\n"
              "ABCddddddcba\n"
              "ABccccccccba\n"
              "Abbbbbbbbbba\n"
              "aaaaaaaaaaaa\n")
        << area.Save(c.inset ? "bevel_inset" : "bevel_raised");
  }
}

TEST(Bevel, WidthZeroShadesTheOuterRingOnce) {
  DrawArea area(6, 5, Rgb{0x808080});
  DrawBevelBorder(area.canvas(), Constant(20), 0, 0, false);
  EXPECT_EQ(area.Map({{Rgb{0x808080}, '.'}, {Rgb{0x949494}, '+'}, {Rgb{0x6C6C6C}, '-'}}),
            "++++++\n"
            "+....-\n"
            "+....-\n"
            "+....-\n"
            "------\n");
}

TEST(Bevel, IntensityZeroChangesNothing) {
  DrawArea area(9, 9, [](int x, int y) { return Rgb{static_cast<uint32_t>(x * 0x1F0000 + y * 0x1F1F)}; });
  const std::vector<uint32_t> before = area.Pixels();
  DrawBevelBorder(area.canvas(), Constant(0), 0, 3, false);
  EXPECT_EQ(area.Pixels(), before);
}

TEST(Bevel, NegativeIntensitySwapsTheSides) {
  DrawArea negative(10, 8, Rgb{0x808080});
  DrawArea inset(10, 8, Rgb{0x808080});
  DrawBevelBorder(negative.canvas(), Constant(-20), 0, 2, false);
  DrawBevelBorder(inset.canvas(), Constant(20), 0, 2, true);
  EXPECT_EQ(negative.Pixels(), inset.Pixels());
  EXPECT_EQ(negative.At(4, 0), Rgb{0x444444});  // ring 0 on top: 3 x -20
  EXPECT_EQ(negative.At(4, 7), Rgb{0xBCBCBC});
}

// Rings past the middle shade nothing; the outer rings still get their
// full amounts.
TEST(Bevel, WidthBeyondTheMiddle) {
  DrawArea area(50, 50, Rgb{0x000000});
  DrawBevelBorder(area.canvas(), Constant(1), 0, 100, false);
  // Ring d: (101 - d) on its top and left edges, 0 (clamped) on the others.
  static const struct {
    int x, y;
    uint32_t expected;
  } cases[] = {
      {25, 0, 0x656565},   // ring 0, 101
      {0, 25, 0x656565},   // ring 0, left
      {25, 1, 0x646464},   // ring 1, 100
      {24, 24, 0x4D4D4D},  // ring 24, 77
      {25, 49, 0x000000},  // ring 0 bottom
      {49, 25, 0x000000},  // ring 0 right
  };
  for (const auto& c : cases) EXPECT_TRUE(test::PixelIs(area.dc(), c.x, c.y, Rgb{c.expected}));
}

TEST(Bevel, OuterRingGetsWidthPlusOneIntensities) {
  DrawArea area(50, 50, Rgb{0x808080});
  DrawBevelBorder(area.canvas(), Constant(-1), 0, 100, true);
  // Inset with intensity -1 lightens the top by 101.
  EXPECT_TRUE(test::PixelIs(area.dc(), 10, 0, Rgb{0xE5E5E5}));
  EXPECT_TRUE(test::PixelIs(area.dc(), 10, 49, Rgb{0x1B1B1B}));
}

// The intensity is read at the start and after every ring, so a value that
// changes while the bevel is drawn changes the later rings' amounts.
TEST(Bevel, ReadsTheIntensityAgainAfterEveryRing) {
  DrawArea area(12, 12, Rgb{0x000000});
  std::vector<int32_t> reads;
  const int32_t values[] = {10, 1, 2, 30, 99};
  DrawBevelBorder(
      area.canvas(),
      [&] {
        const int32_t v = values[reads.size()];
        reads.push_back(v);
        return v;
      },
      0, 3, false);
  // Four rings, five reads: the start and after each ring.
  EXPECT_EQ(reads.size(), 5u);
  // Ring 3 is shaded first by 10, ring 2 by 11, ring 1 by 13, ring 0 by 43.
  const RingShades rings = ReadRings(area, 4);
  EXPECT_EQ(rings.topLeft, (std::vector<uint32_t>{0x2B2B2B, 0x0D0D0D, 0x0B0B0B, 0x0A0A0A}));
}

TEST(Bevel, NegativeWidthsTerminateAndDrawNothingFromTheEdge) {
  static const int32_t widths[] = {-1, -2, -7, INT32_MIN};
  for (const int32_t width : widths) {
    DrawArea area(10, 10, Rgb{0x808080});
    int reads = 0;
    DrawBevelBorder(
        area.canvas(),
        [&] {
          ++reads;
          return 20;
        },
        0, width, false);
    EXPECT_EQ(area.Pixels(), std::vector<uint32_t>(100, 0x808080)) << "width " << width;
    // The start, and at most the read after the one pass.
    EXPECT_GE(reads, 1) << "width " << width;
    EXPECT_LE(reads, 2) << "width " << width;
  }
}

// With an offset, a negative width's one pass lands inside the image: the
// ring at inset offset + width.
TEST(Bevel, NegativeWidthWithAnOffsetDrawsOneRing) {
  DrawArea area(10, 10, Rgb{0x808080});
  DrawBevelBorder(area.canvas(), Constant(20), 3, -1, false);
  EXPECT_EQ(area.Map({{Rgb{0x808080}, '.'}, {Rgb{0x949494}, '+'}, {Rgb{0x6C6C6C}, '-'}}),
            "..........\n"
            "..........\n"
            "..++++++..\n"
            "..+....-..\n"
            "..+....-..\n"
            "..+....-..\n"
            "..+....-..\n"
            "..------..\n"
            "..........\n"
            "..........\n");
}

// A huge width costs one pass per ring, but the passes beyond the image
// touch no pixel; the amounts saturate instead of overflowing.
TEST(Bevel, HugeWidthAndIntensity) {
  DrawArea area(8, 6, Rgb{0x808080});
  DrawBevelBorder(area.canvas(), Constant(INT32_MAX), 0, 200000, false);
  EXPECT_EQ(area.Map({{Rgb{0xFFFFFF}, 'W'}, {Rgb{0x000000}, 'K'}}),
            "WWWWWWWW\n"
            "WWWWWWWK\n"
            "WWWWWWKK\n"
            "WWKKKKKK\n"
            "WKKKKKKK\n"
            "KKKKKKKK\n");
}

// Widths up to the largest: the inner rings past the middle are stepped
// over, and the picture is the one that every ring drawn one by one gives.
TEST(Bevel, WidthsFarBeyondTheAreaMatchRingByRing) {
  static const int32_t widths[] = {40, 1000, INT32_MAX};
  for (const int32_t width : widths) {
    DrawArea area(9, 7, Rgb{0x808080});
    DrawBevelBorder(area.canvas(), Constant(3), 0, width, false);
    // Ring d gets (width + 1 - d) x 3, from ring 4 (the middle column, whose
    // top and bottom rows cross) outwards; the amounts of the wide bands
    // clamp, so they are capped here to stay in range.
    DrawArea expected(9, 7, Rgb{0x808080});
    for (int d = 8; d >= 0; --d) {
      const int64_t amount = std::min<int64_t>(int64_t{width} + 1 - d, 1000) * 3;
      const auto f = static_cast<int32_t>(amount);
      for (int x = d; x <= 9 - d - 1; ++x) {
        SetPixelV(expected.dc(), x, d, AdjustColor(GetPixel(expected.dc(), x, d), f));
        SetPixelV(expected.dc(), x, 7 - d - 1, AdjustColor(GetPixel(expected.dc(), x, 7 - d - 1), -f));
      }
      for (int y = d + 1; y <= 7 - d - 2; ++y) {
        SetPixelV(expected.dc(), d, y, AdjustColor(GetPixel(expected.dc(), d, y), f));
        SetPixelV(expected.dc(), 9 - d - 1, y, AdjustColor(GetPixel(expected.dc(), 9 - d - 1, y), -f));
      }
    }
    EXPECT_EQ(area.Pixels(), expected.Pixels()) << "width " << width;
  }
}

// The rings stepped over still count: each adds the intensity it reads.
TEST(Bevel, RingsSteppedOverStillAddTheirIntensity) {
  DrawArea area(6, 6, Rgb{0x000000});
  DrawBevelBorder(area.canvas(), Constant(1), 0, 100, false);
  EXPECT_TRUE(test::PixelIs(area.dc(), 3, 0, Rgb{0x656565}));  // ring 0: 101
  EXPECT_TRUE(test::PixelIs(area.dc(), 3, 1, Rgb{0x646464}));  // ring 1: 100
  EXPECT_TRUE(test::PixelIs(area.dc(), 2, 2, Rgb{0x636363}));  // ring 2: 99
}

TEST(Bevel, AMissingIntensityReadsAsZero) {
  DrawArea area(6, 6, Rgb{0x808080});
  DrawBevelBorder(area.canvas(), std::function<int32_t()>{}, 0, 2, false);
  EXPECT_EQ(area.Pixels(), std::vector<uint32_t>(36, 0x808080));
}

}  // namespace
}  // namespace sf
