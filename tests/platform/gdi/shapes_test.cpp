// Rectangle and Ellipse: outline inside the box with the pen, fill with the
// brush, reversed and degenerate boxes, and boxes far larger than the bitmap.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <random>
#include <string>

#include "tests/platform/gdi/canvas.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {
namespace {

constexpr Rgb kPaper{0xFFFFFF};
constexpr Rgb kPen{0x0000C0};
constexpr Rgb kBrush{0x40A040};

const std::vector<std::pair<Rgb, char>> kLegend = {{kPaper, '.'}, {kPen, 'o'}, {kBrush, 'f'}};

enum class Shape { Rectangle, Ellipse };

struct Box {
  int left, top, right, bottom;
};

// Draws the shape with a solid pen (or a null one) and a solid brush (or the
// hollow one).
void DrawShape(const Canvas& canvas, Shape shape, const Box& b, bool pen, bool brush) {
  ScopedObject penObject(canvas.dc(), pen ? SolidPen(kPen) : NullPen());
  ScopedObject brushObject(canvas.dc(), brush ? SolidBrush(kBrush) : GetStockObject(HOLLOW_BRUSH));
  const BOOL ok = shape == Shape::Rectangle ? Rectangle(canvas.dc(), b.left, b.top, b.right, b.bottom)
                                            : Ellipse(canvas.dc(), b.left, b.top, b.right, b.bottom);
  EXPECT_TRUE(ok);
}

std::string Draw(Shape shape, int w, int h, const Box& b, bool pen, bool brush) {
  Canvas canvas(w, h);
  DrawShape(canvas, shape, b, pen, brush);
  return canvas.Map(kLegend);
}

// ---------------------------------------------------------------------------
// Reference painters: one pixel at a time, straight from the definitions.
// ---------------------------------------------------------------------------

__extension__ typedef unsigned __int128 UInt128;

struct NormalBox {
  int64_t left, top, right, bottom;
};

NormalBox Normalize(const Box& b, bool pen) {
  NormalBox n{std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right),
              std::max(b.top, b.bottom)};
  // A null pen takes the right column and the bottom row off the box.
  if (!pen) {
    --n.right;
    --n.bottom;
  }
  return n;
}

bool InsideEllipse(const NormalBox& n, int64_t x, int64_t y) {
  if (x < n.left || x >= n.right || y < n.top || y >= n.bottom) return false;
  const uint64_t w = static_cast<uint64_t>(n.right - n.left), h = static_cast<uint64_t>(n.bottom - n.top);
  const int64_t u = 2 * x + 1 - (n.left + n.right), v = 2 * y + 1 - (n.top + n.bottom);
  const uint64_t au = static_cast<uint64_t>(u < 0 ? -u : u), av = static_cast<uint64_t>(v < 0 ? -v : v);
  // u^2 H^2 + v^2 W^2 <= W^2 H^2, each term below 2^128, the sum compared
  // without forming it.
  const UInt128 a = UInt128{au * h} * (au * h), c = UInt128{av * w} * (av * w), limit = UInt128{w * h} * (w * h);
  return a <= limit && c <= limit - a;
}

bool InsideRectangle(const NormalBox& n, int64_t x, int64_t y) {
  return x >= n.left && x < n.right && y >= n.top && y < n.bottom;
}

// The colour the shape gives pixel (x, y), or the paper.
Rgb ReferencePixel(Shape shape, const Box& b, bool pen, bool brush, int x, int y) {
  const NormalBox n = Normalize(b, pen);
  auto inside = [&](int64_t px, int64_t py) {
    return shape == Shape::Ellipse ? InsideEllipse(n, px, py) : InsideRectangle(n, px, py);
  };
  if (!inside(x, y)) return kPaper;
  const bool edge = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
  if (pen && edge) return kPen;
  return brush ? kBrush : kPaper;
}

// ---------------------------------------------------------------------------
// Pixel maps
// ---------------------------------------------------------------------------

TEST(Shapes, PixelMaps) {
  // One case to a line or two reads better than one field to a line.
  // clang-format off
  static const struct {
    const char* name;
    Shape shape;
    Box box;
    bool pen, brush;
    int w, h;
    const char* map;
  } cases[] = {
      {"rectangle_pen_brush", Shape::Rectangle, {1, 1, 7, 5}, true, true, 8, 6,
       "........\n.oooooo.\n.offffo.\n.offffo.\n.oooooo.\n........\n"},
      {"rectangle_hollow", Shape::Rectangle, {1, 1, 7, 5}, true, false, 8, 6,
       "........\n.oooooo.\n.o....o.\n.o....o.\n.oooooo.\n........\n"},
      {"rectangle_null_pen", Shape::Rectangle, {1, 1, 7, 5}, false, true, 8, 6,
       "........\n.fffff..\n.fffff..\n.fffff..\n........\n........\n"},
      {"rectangle_reversed", Shape::Rectangle, {7, 5, 1, 1}, true, true, 8, 6,
       "........\n.oooooo.\n.offffo.\n.offffo.\n.oooooo.\n........\n"},
      {"rectangle_zero_width", Shape::Rectangle, {3, 1, 3, 5}, true, true, 6, 6,
       "......\n......\n......\n......\n......\n......\n"},
      {"rectangle_zero_height", Shape::Rectangle, {1, 2, 5, 2}, true, true, 6, 6,
       "......\n......\n......\n......\n......\n......\n"},
      {"rectangle_one_wide_is_a_line", Shape::Rectangle, {2, 1, 3, 5}, true, true, 6, 6,
       "......\n..o...\n..o...\n..o...\n..o...\n......\n"},
      {"rectangle_one_high_is_a_line", Shape::Rectangle, {1, 2, 5, 3}, true, true, 6, 6,
       "......\n......\n.oooo.\n......\n......\n......\n"},
      {"rectangle_two_wide_has_no_inside", Shape::Rectangle, {2, 1, 4, 5}, true, true, 6, 6,
       "......\n..oo..\n..oo..\n..oo..\n..oo..\n......\n"},
      {"rectangle_one_wide_null_pen_is_empty", Shape::Rectangle, {2, 1, 3, 5}, false, true, 6, 6,
       "......\n......\n......\n......\n......\n......\n"},
      {"ellipse_8x6", Shape::Ellipse, {0, 0, 8, 6}, true, true, 8, 6,
       "..oooo..\n.offffo.\noffffffo\noffffffo\n.offffo.\n..oooo..\n"},
      {"ellipse_reversed", Shape::Ellipse, {8, 6, 0, 0}, true, true, 8, 6,
       "..oooo..\n.offffo.\noffffffo\noffffffo\n.offffo.\n..oooo..\n"},
      {"ellipse_hollow", Shape::Ellipse, {0, 0, 8, 6}, true, false, 8, 6,
       "..oooo..\n.o....o.\no......o\no......o\n.o....o.\n..oooo..\n"},
      {"ellipse_null_pen", Shape::Ellipse, {0, 0, 8, 6}, false, true, 8, 6,
       ".fffff..\nfffffff.\nfffffff.\nfffffff.\n.fffff..\n........\n"},
      {"ellipse_11x7", Shape::Ellipse, {1, 1, 12, 8}, true, true, 12, 9,
       "............\n....ooooo...\n..oofffffoo.\n.offfffffffo\n.offfffffffo\n.offfffffffo\n"
       "..oofffffoo.\n....ooooo...\n............\n"},
      {"ellipse_4x4", Shape::Ellipse, {0, 0, 4, 4}, true, true, 4, 4, ".oo.\noffo\noffo\n.oo.\n"},
      {"ellipse_3x3_is_square", Shape::Ellipse, {0, 0, 3, 3}, true, true, 3, 3, "ooo\nofo\nooo\n"},
      {"ellipse_two_high", Shape::Ellipse, {0, 0, 9, 2}, true, true, 9, 3, ".ooooooo.\n.ooooooo.\n.........\n"},
      {"ellipse_one_wide_is_a_line", Shape::Ellipse, {1, 0, 2, 4}, true, true, 3, 4, ".o.\n.o.\n.o.\n.o.\n"},
      {"ellipse_zero_height", Shape::Ellipse, {0, 2, 4, 2}, true, true, 4, 4, "....\n....\n....\n....\n"},
      {"ellipse_clipped_corner", Shape::Ellipse, {-3, -2, 5, 6}, true, true, 6, 6,
       "ffffo.\nffffo.\nffffo.\nffffo.\nfffo..\nooo...\n"},
  };
  // clang-format on
  for (const auto& c : cases) {
    EXPECT_EQ(Draw(c.shape, c.w, c.h, c.box, c.pen, c.brush), c.map) << c.name;
  }
}

TEST(Shapes, NullPenAndHollowBrushDrawNothing) {
  for (Shape shape : {Shape::Rectangle, Shape::Ellipse})
    EXPECT_EQ(Draw(shape, 4, 4, {0, 0, 4, 4}, false, false), "....\n....\n....\n....\n");
}

TEST(Shapes, MonochromeBitmaps) {
  // A black pen and a white brush into a black-on-white monochrome bitmap.
  Canvas canvas(8, 6, 1, kPaper);
  ScopedObject pen(canvas.dc(), SolidPen(Rgb{0x202020}));
  ScopedObject brush(canvas.dc(), SolidBrush(Rgb{0xF0F0F0}));
  SetPixelV(canvas.dc(), 3, 3, Rgb{0});
  EXPECT_TRUE(Rectangle(canvas.dc(), 1, 1, 7, 5));
  EXPECT_EQ(canvas.Map({{kPaper, '.'}, {Rgb{0}, 'o'}}), "........\n.oooooo.\n.o....o.\n.o....o.\n.oooooo.\n........\n");
}

TEST(Shapes, FailOnAHandleThatIsNotADC) {
  EXPECT_FALSE(Rectangle(HDC{}, 0, 0, 4, 4));
  EXPECT_FALSE(Ellipse(HDC{0x7FFF0001}, 0, 0, 4, 4));
}

// ---------------------------------------------------------------------------
// Random boxes against the reference painters
// ---------------------------------------------------------------------------

struct RandomCase {
  Shape shape;
  Box box;
  bool pen, brush;
};

// Case n seeds its own generator, so any failing case replays alone.
RandomCase MakeCase(uint32_t n, int spread) {
  std::mt19937 random(n);
  std::uniform_int_distribution<int> coordinate(-spread, spread);
  RandomCase c;
  c.shape = n % 2 ? Shape::Ellipse : Shape::Rectangle;
  c.box = {coordinate(random), coordinate(random), coordinate(random), coordinate(random)};
  c.pen = n % 7 != 3;
  c.brush = n % 5 != 1;
  return c;
}

std::string Describe(uint32_t n, const RandomCase& c) {
  return "case " + std::to_string(n) + ": " + (c.shape == Shape::Ellipse ? "Ellipse(" : "Rectangle(") +
         std::to_string(c.box.left) + ", " + std::to_string(c.box.top) + ", " + std::to_string(c.box.right) + ", " +
         std::to_string(c.box.bottom) + ")" + (c.pen ? "" : " null pen") + (c.brush ? "" : " hollow");
}

TEST(Shapes, MatchTheReferenceAtAnyScale) {
  // The last spread puts the boxes' corners anywhere in the 32-bit plane.
  static const int spreads[] = {30, 400, 1 << 20, std::numeric_limits<int>::max()};
  constexpr int kW = 40, kH = 30;
  for (uint32_t n = 0; n < 600; ++n) {
    const RandomCase c = MakeCase(n, spreads[n % 4]);
    Canvas canvas(kW, kH);
    DrawShape(canvas, c.shape, c.box, c.pen, c.brush);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_TRUE(PixelIs(canvas.dc(), x, y, ReferencePixel(c.shape, c.box, c.pen, c.brush, x, y)))
            << Describe(n, c) << "; picture " << SaveTestPicture(canvas.dc(), "shapes_reference_failure");
  }
}

TEST(Shapes, BoxesLargerThanTheBitmapMatchALargerCanvas) {
  // The same box on a 40 x 30 bitmap and, shifted by (200, 200), wholly
  // inside a 480 x 480 one.
  constexpr int kOffset = 200, kW = 40, kH = 30;
  for (uint32_t n = 0; n < 120; ++n) {
    RandomCase c = MakeCase(5000 + n, 190);
    Canvas small(kW, kH);
    Canvas big(480, 480);
    DrawShape(small, c.shape, c.box, c.pen, c.brush);
    const Box shifted{c.box.left + kOffset, c.box.top + kOffset, c.box.right + kOffset, c.box.bottom + kOffset};
    DrawShape(big, c.shape, shifted, c.pen, c.brush);
    ASSERT_EQ(small.Pixels(), big.Window(kOffset, kOffset, kW, kH)) << Describe(5000 + n, c);
  }
}

TEST(Shapes, TheWholePlaneAsABox) {
  constexpr int kMin = std::numeric_limits<int>::min();
  constexpr int kMax = std::numeric_limits<int>::max();
  for (Shape shape : {Shape::Rectangle, Shape::Ellipse}) {
    // Centred on the bitmap's top-left corner: only fill reaches it.
    Canvas canvas(16, 8);
    DrawShape(canvas, shape, {kMin, kMin, kMax, kMax}, true, true);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_TRUE(PixelIs(canvas.dc(), x, y, kBrush));
    // The outline's left and top edges pass through the bitmap.
    Canvas edge(16, 8);
    DrawShape(edge, shape, {0, 3, kMax, kMax}, true, true);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x)
        ASSERT_TRUE(PixelIs(edge.dc(), x, y, ReferencePixel(shape, {0, 3, kMax, kMax}, true, true, x, y)));
  }
}

TEST(Shapes, HugeEllipsesWhoseRowEndsNeedTheExactTest) {
  // Boxes found by search where a floating square root puts the end of row
  // 3 one pixel off (the end lies at x = 8); only the exact integer test gets
  // them right.
  static const Box boxes[] = {
      {-1486829848, -1869562222, 9, 1869562176},
      {-956881668, -2147435535, 9, 2147435576},
      {-1178274088, -2075496574, 134083, 1988797594},
      {-622985849, -2147482315, 9, 2147482382},
      {-1039827884, -2147414375, 9, 2147414375},
      {-1390704755, -2147483121, 9, 2147483158},
      // Here the estimate falls one short instead.
      {-149375863, -1939120391, 15858908, 501372288},
      {-1218094635, -262785980, 54123117, 618522407},
  };
  for (const Box& b : boxes) {
    for (bool pen : {true, false}) {
      Canvas canvas(16, 8);
      DrawShape(canvas, Shape::Ellipse, b, pen, true);
      for (int x = 0; x < 16; ++x)
        ASSERT_TRUE(PixelIs(canvas.dc(), x, 3, ReferencePixel(Shape::Ellipse, b, pen, true, x, 3)))
            << "Ellipse(" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")"
            << (pen ? "" : " null pen");
    }
  }
}

}  // namespace
}  // namespace sf::test
