// The gradient rasteriser: the rotation, the line list of the sweep, the
// ring and rectangle layouts, the pixels drawn through GDI, and the trapped
// failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "gradient/color_blend.h"
#include "gradient/rasterizer.h"
#include "platform/base/numerics.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/support/pixel_assert.h"

namespace sf {
namespace {

using test::Canvas;
using test::PixelIs;

constexpr Rgb kUntouched{0x00FF00};  // a colour no white-to-black table holds
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0;

// A colour table of the given packed colours.
ColorTable Table(const std::vector<int32_t>& values) {
  ColorTable table;
  for (const int32_t v : values) table.emplace_back(v);
  return table;
}

GradientFields Fields(int32_t type = gtNormal, double angle = 0) {
  GradientFields f;
  f.Angle = angle;
  f.GradientType = type;
  return f;
}

Rgb Gray(uint32_t v) { return Rgb{v * 0x010101u}; }

// Selects the hollow brush for the canvas's lifetime, as the panel's draw
// area has it, so that only the outlines show.
class HollowBrush {
 public:
  explicit HollowBrush(HDC dc) : dc_(dc), old_(SelectObject(dc, GetStockObject(HOLLOW_BRUSH))) {}
  ~HollowBrush() { SelectObject(dc_, old_); }
  HollowBrush(const HollowBrush&) = delete;
  HollowBrush& operator=(const HollowBrush&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// ---------------------------------------------------------------------------
// Rotation and the line list
// ---------------------------------------------------------------------------

TEST(RotatePoint, PositiveAnglesTurnCounterClockwiseOnScreen) {
  constexpr double kHalfRoot2 = std::numbers::sqrt2 / 2;
  static const struct {
    double degrees, x, y;
  } cases[] = {{0, 11, 5}, {90, 10, 4}, {180, 9, 5}, {270, 10, 6}, {-90, 10, 6}, {45, 10 + kHalfRoot2, 5 - kHalfRoot2}};
  for (const auto& c : cases) {
    PointD p{11, 5};
    RotatePoint(PointD{10, 5}, p, c.degrees);
    EXPECT_NEAR(p.X, c.x, 1e-12) << c.degrees;
    EXPECT_NEAR(p.Y, c.y, 1e-12) << c.degrees;
  }
}

// Line i of a list is line 0 moved i steps of (sx, sy), its ends moved in
// turn; the list is checked against that and against its stated ends.
struct LineListCase {
  const char* name;
  int32_t W, H;
  double angle;
  size_t n;
  PointL first0, first1, last0, last1;
  int32_t sx, sy;
};

const LineListCase kLineLists[] = {
    // C = (50, 25), R = 71.71...: vertical lines x = 0 .. 101.
    {"w100_h50_a0", 100, 50, 0, 204, {0, 97}, {0, -47}, {101, 97}, {101, -47}, 1, 0},
    // Horizontal lines y = 50 down to -1.
    {"w100_h50_a90", 100, 50, 90, 104, {122, 50}, {-22, 50}, {122, -1}, {-22, -1}, 0, -1},
    // 203 diagonal lines, stepped sideways.
    {"w100_h50_a45", 100, 50, 45, 406, {0, 76}, {-101, -26}, {202, 76}, {101, -26}, 1, 0},
    // R = 2.414...: four lines x = 0 .. 3.
    {"w2_h2_a0", 2, 2, 0, 8, {0, 3}, {0, -1}, {3, 3}, {3, -1}, 1, 0},
    // Not steep at 60: stepped up. The upper end of each line starts 72
    // pixels lower, so the last point moved has no partner: n is odd.
    {"w100_h50_a60", 100, 50, 60, 247, {112, 122}, {-12, 50}, {-12, -72}, {112, -1}, 0, -1},
    // Right to left, and top to bottom.
    {"w100_h50_a180", 100, 50, 180, 204, {100, -47}, {100, 97}, {-1, -47}, {-1, 97}, -1, 0},
    {"w100_h50_a270", 100, 50, 270, 104, {-22, 0}, {122, 0}, {-22, 51}, {122, 51}, 0, 1},
};

TEST(BuildLineList, EndsCountsAndSteps) {
  for (const auto& c : kLineLists) {
    SCOPED_TRACE(c.name);
    const std::vector<PointL> L = BuildLineList(c.W, c.H, c.angle);
    ASSERT_EQ(L.size(), c.n);
    EXPECT_EQ(L[0], c.first0);
    EXPECT_EQ(L[1], c.first1);
    EXPECT_EQ(L[c.n - 2], c.last0);
    EXPECT_EQ(L[c.n - 1], c.last1);
    for (size_t i = 2; i < L.size(); ++i) {
      const auto steps = static_cast<int32_t>(i / 2);
      const PointL expected{L[i % 2].X + steps * c.sx, L[i % 2].Y + steps * c.sy};
      ASSERT_EQ(L[i], expected) << "point " << i;
    }
  }
}

TEST(BuildLineList, NegativeAnglesSweepLikeTheirPositiveEquivalents) {
  static const struct {
    double negative, positive;
  } cases[] = {{-90, 270}, {-180, 180}, {-270, 90}, {-1, 359}, {-200, 160}};
  for (const auto& c : cases) {
    EXPECT_EQ(BuildLineList(100, 50, c.negative), BuildLineList(100, 50, c.positive))
        << c.negative << " and " << c.positive;
  }
}

TEST(BuildLineList, GrowsPastItsFirstBlock) {
  // 1500 x 10 at 0: lines x = 0 .. 1501, 3004 points, three blocks grown.
  const std::vector<PointL> L = BuildLineList(1500, 10, 0);
  ASSERT_EQ(L.size(), 3004u);
  EXPECT_EQ(L[3002].X, 1501);
  EXPECT_EQ(L[3003].X, 1501);
}

// ---------------------------------------------------------------------------
// gtNormal
// ---------------------------------------------------------------------------

TEST(RenderGradient, NormalWhiteToBlackRunsLeftToRight) {
  Canvas canvas(100, 50, 32, kUntouched);
  EXPECT_EQ(RenderGradient(canvas.dc(), 100, 50, Fields()), 204);
  // Step count 102, q = 102: column x has T[x] = rnd(255 - 2.5 x).
  const ColorTable T = BuildColorTable(kWhite, kBlack, 102, 1, gbmRGB);
  for (int x = 0; x < 100; ++x)
    for (int y : {0, 25, 49}) ASSERT_TRUE(PixelIs(canvas.dc(), x, y, T[x].ToRgb()));
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 0, Gray(0xFF)));
  EXPECT_TRUE(PixelIs(canvas.dc(), 1, 10, Gray(252)));  // rnd(252.5)
  EXPECT_TRUE(PixelIs(canvas.dc(), 3, 20, Gray(248)));  // rnd(247.5)
  EXPECT_TRUE(PixelIs(canvas.dc(), 99, 49, Gray(8)));   // rnd(7.5)
}

TEST(RenderGradient, NormalResultIsTheIndexWhereDrawingStopped) {
  static const struct {
    double angle;
    int32_t result;
  } cases[] = {{0, 204}, {90, 104}, {45, 406}, {60, 246}};  // 60: n = 247, odd
  for (const auto& c : cases) {
    Canvas canvas(100, 50, 32, kUntouched);
    EXPECT_EQ(RenderGradient(canvas.dc(), 100, 50, Fields(gtNormal, c.angle)), c.result) << "angle " << c.angle;
  }
}

TEST(RenderGradient, NormalSmallestArea) {
  Canvas canvas(2, 2, 32, kUntouched);
  // Step count 4, each step -63.75: 255, rnd(191.25), rnd(127.5), rnd(63.75).
  EXPECT_EQ(RenderGradient(canvas.dc(), 2, 2, Fields()), 8);
  for (int y : {0, 1}) {
    EXPECT_TRUE(PixelIs(canvas.dc(), 0, y, Rgb{0xFFFFFF}));
    EXPECT_TRUE(PixelIs(canvas.dc(), 1, y, Rgb{0xBFBFBF}));
  }
  const ColorTable T = BuildColorTable(kWhite, kBlack, 4, 1, gbmRGB);
  EXPECT_EQ((ColorTable(T.begin(), T.begin() + 4)), Table({0xFFFFFF, 0xBFBFBF, 0x808080, 0x404040}));
}

TEST(RenderGradient, NormalAt90RunsBottomToTop) {
  Canvas canvas(100, 50, 32, kUntouched);
  EXPECT_EQ(RenderGradient(canvas.dc(), 100, 50, Fields(gtNormal, 90)), 104);
  // Line i lies on y = 50 - i; row y gets T[50 - y] of the 52-step table.
  const ColorTable T = BuildColorTable(kWhite, kBlack, 52, 1, gbmRGB);
  for (int y = 0; y < 50; ++y) ASSERT_TRUE(PixelIs(canvas.dc(), 37, y, T[50 - y].ToRgb()));
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 49, Gray(250)));  // rnd(255 - 255 / 52)
}

TEST(RenderGradient, NormalAt45FollowsTheDiagonals) {
  Canvas canvas(100, 50, 32, kUntouched);
  EXPECT_EQ(RenderGradient(canvas.dc(), 100, 50, Fields(gtNormal, 45)), 406);
  // Line i runs from (i, 76) to (i - 101, -26): 102 steps up, 101 to the
  // left. After t steps up, GDI's line rule (exact halves to the smaller
  // coordinate, here further left) has it m(t) = floor((202 t + 102) / 204)
  // to the left, so pixel (x, y) lies on line x + m(76 - y) of the 203-step
  // table.
  const ColorTable T = BuildColorTable(kWhite, kBlack, 203, 1, gbmRGB);
  const auto m = [](int t) { return (202 * t + 102) / 204; };
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; x += 7) {
      const int line = x + m(76 - y);
      ASSERT_TRUE(PixelIs(canvas.dc(), x, y, T[line].ToRgb())) << "line " << line;
    }
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 49, T[27].ToRgb()));   // m(27) = 27
  EXPECT_TRUE(PixelIs(canvas.dc(), 99, 0, T[174].ToRgb()));  // m(76) = 75
}

TEST(RenderGradient, NormalHSLGoesThroughMagenta) {
  Canvas canvas(100, 50, 32, kUntouched);
  GradientFields f = Fields();
  f.Color1 = 0x0000FF;
  f.Color2 = 0xFF0000;
  f.BlendMode = gbmHSL;
  EXPECT_EQ(RenderGradient(canvas.dc(), 100, 50, f), 204);
  // Column 50 is 51 steps of -85/102 along the hue from red: 212.5, magenta.
  EXPECT_TRUE(PixelIs(canvas.dc(), 50, 20, Rgb{0xFF00FF}));
  f.BlendMode = gbmRGB;
  EXPECT_EQ(RenderGradient(canvas.dc(), 100, 50, f), 204);
  // In RGB the same column is blue rnd(125), red rnd(130): a dark purple.
  EXPECT_TRUE(PixelIs(canvas.dc(), 50, 20, Rgb{0x7D0082}));
}

// Over every whole angle the sweep leaves no pixel of the area undrawn, runs
// from Color1 towards Color2 in the direction of the angle, and reports the
// loop index for its list (n, or n - 1 for an odd n).
TEST(RenderGradient, EveryAngleCoversTheAreaInItsDirection) {
  constexpr int kSize = 40;
  for (int angle = -359; angle <= 359; ++angle) {
    Canvas canvas(kSize, kSize, 32, kUntouched);
    const size_t n = BuildLineList(kSize, kSize, angle).size();
    ASSERT_EQ(RenderGradient(canvas.dc(), kSize, kSize, Fields(gtNormal, angle)), static_cast<int32_t>(n - n % 2))
        << "angle " << angle;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        ASSERT_NE(canvas.At(x, y), kUntouched) << "angle " << angle << " at " << x << "," << y;
    const double t = angle * std::numbers::pi / 180;
    const auto at = [&](double along) {
      return canvas
          .At(static_cast<int>(std::lround(20 + along * std::cos(t))),
              static_cast<int>(std::lround(20 - along * std::sin(t))))
          .Red();
    };
    EXPECT_GT(at(-15), at(0)) << "angle " << angle;
    EXPECT_GT(at(0), at(15)) << "angle " << angle;
  }
}

TEST(RenderGradient, RepetitionsAlternateAcrossTheArea) {
  Canvas canvas(100, 50, 32, kUntouched);
  GradientFields f = Fields();
  f.Repetitions = 2;
  EXPECT_EQ(RenderGradient(canvas.dc(), 100, 50, f), 204);
  // N = 51: white at 0, black at 51, white again at 102 (outside).
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 0, Gray(0xFF)));
  EXPECT_TRUE(PixelIs(canvas.dc(), 51, 0, Gray(0)));
  // Column 99 is in the backward run: T[99] = T[rnd(51 - 48)] = T[3] = 255 - 3 * 5.
  EXPECT_TRUE(PixelIs(canvas.dc(), 99, 0, Gray(240)));
}

// ---------------------------------------------------------------------------
// gtElliptical and gtRectangular
// ---------------------------------------------------------------------------

TEST(TableExtent, IndexBeforeTheLastNonZeroEntry) {
  static const struct {
    std::vector<int32_t> T;
    int32_t j;
  } cases[] = {
      {{1, 2, 3, 4, 5}, 3}, {{1, 2, 3, 0, 0}, 1}, {{0, 0, 0, 0, 0}, -1}, {{7, 0, 0, 0, 0}, -1}, {{0, 0, 0, 0, 9}, 3},
  };
  for (const auto& c : cases) EXPECT_EQ(TableExtent(Table(c.T)), c.j);
}

TEST(TableEntry, IndicesAreClampedToTheTable) {
  const ColorTable T = Table({10, 20, 30});
  static const struct {
    int64_t index;
    uint32_t value;
  } cases[] = {{0, 10}, {2, 30}, {-1, 10}, {-1000, 10}, {3, 30}, {int64_t{1} << 40, 30}};
  for (const auto& c : cases) EXPECT_EQ(TableEntry(T, c.index), Rgb{c.value}) << "index " << c.index;
}

TEST(RingBoxes, FirstAndLastRingsOf100x50) {
  // m = 50, r = 25.
  const std::array<Rect, 5> first = RingBoxes(0, 25, 100, 50);
  const std::array<Rect, 5> expectedFirst = {Rect{-25, -25, 125, 75}, Rect{-24, -25, 124, 75}, Rect{-24, -24, 125, 75},
                                             Rect{-25, -24, 125, 74}, Rect{-25, -25, 124, 74}};
  EXPECT_EQ(first, expectedFirst);
  EXPECT_EQ(RingBoxes(49, 25, 100, 50)[0], (Rect{24, 24, 76, 26}));
  // The table: 205 entries all written, j = 203, k = floor(203 / 50) = 4;
  // ring 49 takes T[196] = T[rnd(102 - 94)] = T[8] = rnd(255 - 20).
  const ColorTable T = BuildColorTable(kWhite, kBlack, 102, 1, gbmRGB);
  EXPECT_EQ(TableExtent(T), 203);
  EXPECT_EQ(TableEntry(T, 49 * 4), Gray(235));
}

TEST(RenderGradient, EllipticalRingsRunOutAndBack) {
  Canvas canvas(100, 50, 32, kUntouched);
  HollowBrush hollow(canvas.dc());
  EXPECT_GT(RenderGradient(canvas.dc(), 100, 50, Fields(gtElliptical)), 0);
  // Ring 25 (T[100] = rnd(255 - 250)) is the ellipse inscribed in the area;
  // no later ring reaches its top and left edge points.
  EXPECT_TRUE(PixelIs(canvas.dc(), 50, 0, Gray(5)));
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 25, Gray(5)));
  EXPECT_TRUE(PixelIs(canvas.dc(), 99, 25, Gray(5)));
  // The centre is ring 49's, T[196].
  EXPECT_TRUE(PixelIs(canvas.dc(), 50, 25, Gray(235)));
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_NE(canvas.At(x, y), kUntouched) << x << "," << y;
}

TEST(RenderGradient, RectangularInsetRectangles) {
  Canvas canvas(100, 50, 32, kUntouched);
  HollowBrush hollow(canvas.dc());
  EXPECT_GT(RenderGradient(canvas.dc(), 100, 50, Fields(gtRectangular)), 0);
  // j = 203, k = floor(203 / 25) = 8; rectangle i from (i, i) to
  // (100 - i, 50 - i) takes T[8 i], 26 of them.
  const ColorTable T = BuildColorTable(kWhite, kBlack, 102, 1, gbmRGB);
  for (int i = 0; i <= 24; ++i) {
    const Rgb color = T[8 * i].ToRgb();
    ASSERT_TRUE(PixelIs(canvas.dc(), i, 25, color)) << "rectangle " << i;
    ASSERT_TRUE(PixelIs(canvas.dc(), 99 - i, 25, color)) << "rectangle " << i;
    ASSERT_TRUE(PixelIs(canvas.dc(), 50, i, color)) << "rectangle " << i;
  }
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 0, Gray(0xFF)));
  // Rectangle 24 (24, 24)-(76, 26) is all outline; T[192] = T[12].
  EXPECT_TRUE(PixelIs(canvas.dc(), 50, 25, Gray(225)));
}

TEST(RenderGradient, RectangularFillsArePaintedOverBySmallerRectangles) {
  Canvas hollowCanvas(100, 50, 32, kUntouched);
  Canvas solidCanvas(100, 50, 32, kUntouched);
  {
    HollowBrush hollow(hollowCanvas.dc());
    RenderGradient(hollowCanvas.dc(), 100, 50, Fields(gtRectangular));
  }
  {
    test::ScopedObject brush(solidCanvas.dc(), CreateSolidBrush(Rgb{0x0000FF}));
    RenderGradient(solidCanvas.dc(), 100, 50, Fields(gtRectangular));
  }
  EXPECT_EQ(solidCanvas.Pixels(), hollowCanvas.Pixels());
}

TEST(RenderGradient, OddRectangularSidesLeaveTheCentreAlone) {
  // m = 3: k = floor(2 j / 3) and i runs to rnd(1.5) = 2, so the innermost
  // index 2 k passes the last index 2 s; it reads the last entry instead and
  // the rendering goes on. The two innermost rectangles, (1, 1)-(2, 2) and
  // the reversed (2, 2)-(1, 1), are single pixels, whose outline has no
  // length: the centre keeps what was there.
  const size_t n = BuildLineList(3, 3, 0).size();
  const ColorTable T = BuildColorTable(kWhite, 0x0000FF, RoundHalfEven(n / 2.0), 1, gbmRGB);
  const int32_t j = TableExtent(T);
  const int32_t k = FloorToLong(j / 1.5);
  ASSERT_GT(2 * k, static_cast<int32_t>(T.size()) - 1);
  Canvas canvas(3, 3, 32, kUntouched);
  HollowBrush hollow(canvas.dc());
  GradientFields f = Fields(gtRectangular);
  f.Color2 = 0x0000FF;
  EXPECT_GT(RenderGradient(canvas.dc(), 3, 3, f), 0);
  EXPECT_TRUE(PixelIs(canvas.dc(), 1, 1, kUntouched));
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 0, T[0].ToRgb()));
}

TEST(RenderGradient, AllBlackTablesDrawEveryRingBlack) {
  // Black to black, or a blend mode outside the enumeration: j = -1 and
  // k = -1, so every ring and rectangle reads entry 0.
  static const struct {
    const char* name;
    int32_t type, color1, mode;
  } cases[] = {
      {"elliptical_black", gtElliptical, kBlack, gbmRGB},
      {"elliptical_mode2", gtElliptical, kWhite, 2},
      {"rectangular_black", gtRectangular, kBlack, gbmHSL},
      {"rectangular_mode2", gtRectangular, kWhite, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(20, 10, 32, kUntouched);
    HollowBrush hollow(canvas.dc());
    GradientFields f = Fields(c.type);
    f.Color1 = c.color1;
    f.BlendMode = c.mode;
    EXPECT_GT(RenderGradient(canvas.dc(), 20, 10, f), 0);
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 20; ++x) ASSERT_TRUE(PixelIs(canvas.dc(), x, y, Rgb{0}));
  }
}

// ---------------------------------------------------------------------------
// Results, state and failures
// ---------------------------------------------------------------------------

TEST(RenderGradient, LeavesThePenAndBrushItFound) {
  for (int32_t type : {gtNormal, gtElliptical, gtRectangular}) {
    Canvas canvas(30, 20, 32, kUntouched);
    const HGDIOBJ pen = GetCurrentObject(canvas.dc(), OBJ_PEN);
    const HGDIOBJ brush = GetCurrentObject(canvas.dc(), OBJ_BRUSH);
    EXPECT_GT(RenderGradient(canvas.dc(), 30, 20, Fields(type)), 0);
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen) << "type " << type;
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_BRUSH), brush) << "type " << type;
  }
}

TEST(RenderGradient, FailuresAndUnknownTypesDrawNothingAndGiveZero) {
  const double inf = std::numeric_limits<double>::infinity();
  static const struct {
    const char* name;
    int32_t W, H;
    int32_t type;
    double angle, repetitions;
  } cases[] = {
      {"type3", 100, 50, 3, 0, 1},
      {"type_minus1", 100, 50, -1, 0, 1},
      {"repetitions_2147483647", 100, 50, gtNormal, 0, 2147483647.0},
      {"repetitions_2147483647_elliptical", 100, 50, gtElliptical, 0, 2147483647.0},
      {"repetitions_infinite", 100, 50, gtRectangular, 0, inf},
      {"repetitions_nan", 100, 50, gtNormal, 0, std::numeric_limits<double>::quiet_NaN()},
      {"angle_overflow", 100, 50, gtNormal, 1e12, 1},
      {"angle_nan", 100, 50, gtNormal, std::numeric_limits<double>::quiet_NaN(), 1},
      // The turned segment's ends leave 32 bits.
      {"huge_width", std::numeric_limits<int32_t>::max(), 50, gtNormal, 90, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Canvas canvas(100, 50, 32, kUntouched);
    GradientFields f = Fields(c.type, c.angle);
    f.Repetitions = c.repetitions;
    EXPECT_EQ(RenderGradient(canvas.dc(), c.W, c.H, f), 0);
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x) ASSERT_EQ(canvas.At(x, y), kUntouched) << x << "," << y;
  }
}

TEST(RenderGradient, DegenerateSizesEndSafely) {
  // Draw never passes these, but the renderer must still end: an area of
  // no side has m = 0 and its ring stride divides by 0 (a trapped failure).
  static const struct { int32_t W, H; } sizes[] = {{0, 0}, {1, 1}, {0, 5}, {-4, 3}, {-3, -7}};
  for (const auto& s : sizes) {
    for (int32_t type : {gtNormal, gtElliptical, gtRectangular}) {
      Canvas canvas(8, 8, 32, kUntouched);
      const int32_t result = RenderGradient(canvas.dc(), s.W, s.H, Fields(type));
      EXPECT_GE(result, 0) << s.W << " x " << s.H << ", type " << type;
    }
  }
  Canvas canvas(8, 8, 32, kUntouched);
  EXPECT_EQ(RenderGradient(canvas.dc(), 0, 4, Fields(gtElliptical)), 0);
  EXPECT_EQ(RenderGradient(canvas.dc(), 4, 0, Fields(gtRectangular)), 0);
}

}  // namespace
}  // namespace sf
