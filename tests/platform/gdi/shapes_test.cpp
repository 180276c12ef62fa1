// Rectangle and Ellipse: outline inside the box with the pen, fill with the
// brush, reversed and degenerate boxes, and boxes far larger than the bitmap,
// against reference painters built straight from the rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "tests/platform/gdi/canvas.h"
#include "tests/platform/gdi/ellipse_reference.h"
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

struct NormalBox {
  int64_t left, top, right, bottom;
  int64_t Width() const { return right - left; }
  int64_t Height() const { return bottom - top; }
};

NormalBox Normalize(const Box& b) {
  return {std::min(b.left, b.right), std::min(b.top, b.bottom), std::max(b.left, b.right), std::max(b.top, b.bottom)};
}

// The inside of a shape, pixel by pixel.
class ReferenceShape {
 public:
  ReferenceShape(Shape shape, const Box& b, bool pen) : box_(Normalize(b)), pen_(pen) {
    ellipse_ = shape == Shape::Ellipse && box_.Width() > 2 && box_.Height() > 2;
    if (!ellipse_ && !pen) {  // a null pen takes the right column and the bottom row off a rectangle
      --box_.right;
      --box_.bottom;
    }
    if (ellipse_) ends_ = std::make_unique<EllipseEnds>(box_.Width() - 1, box_.Height() - 1);
  }

  bool Inside(int64_t x, int64_t y) const {
    if (x < box_.left || x >= box_.right || y < box_.top || y >= box_.bottom) return false;
    if (!ellipse_) return !(pen_ && box_.Width() == 1 && box_.Height() == 1);
    const int64_t u = 2 * (x - box_.left) - (box_.Width() - 1);
    const int64_t v = 2 * (y - box_.top) - (box_.Height() - 1);
    return static_cast<uint64_t>(u < 0 ? -u : u) <= ends_->End(static_cast<uint64_t>(v < 0 ? -v : v));
  }

 private:
  NormalBox box_;
  bool pen_;
  bool ellipse_ = false;
  std::unique_ptr<EllipseEnds> ends_;
};

// The colour the shape gives pixel (x, y), or the paper.
Rgb ReferencePixel(const ReferenceShape& shape, bool pen, bool brush, int x, int y) {
  if (!shape.Inside(x, y)) return kPaper;
  const bool edge =
      !shape.Inside(x - 1, y) || !shape.Inside(x + 1, y) || !shape.Inside(x, y - 1) || !shape.Inside(x, y + 1);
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
      // The outline of a single pixel has no length.
      {"rectangle_single_pixel", Shape::Rectangle, {1, 1, 2, 2}, true, true, 3, 3, "...\n...\n...\n"},
      {"ellipse_8x6", Shape::Ellipse, {0, 0, 8, 6}, true, true, 8, 6,
       "..oooo..\n.offffo.\noffffffo\noffffffo\n.offffo.\n..oooo..\n"},
      {"ellipse_reversed", Shape::Ellipse, {8, 6, 0, 0}, true, true, 8, 6,
       "..oooo..\n.offffo.\noffffffo\noffffffo\n.offffo.\n..oooo..\n"},
      {"ellipse_hollow", Shape::Ellipse, {0, 0, 8, 6}, true, false, 8, 6,
       "..oooo..\n.o....o.\no......o\no......o\n.o....o.\n..oooo..\n"},
      // A null pen does not shrink an ellipse: the fill covers the outline's pixels.
      {"ellipse_null_pen", Shape::Ellipse, {0, 0, 8, 6}, false, true, 8, 6,
       "..ffff..\n.ffffff.\nffffffff\nffffffff\n.ffffff.\n..ffff..\n"},
      {"ellipse_7x5", Shape::Ellipse, {0, 0, 7, 5}, true, true, 7, 5,
       "..ooo..\noofffoo\nofffffo\noofffoo\n..ooo..\n"},
      {"ellipse_5x9", Shape::Ellipse, {0, 0, 5, 9}, true, true, 5, 9,
       "..o..\n.ofo.\nofffo\nofffo\nofffo\nofffo\nofffo\n.ofo.\n..o..\n"},
      {"ellipse_10x4", Shape::Ellipse, {0, 0, 10, 4}, true, true, 10, 4,
       "..oooooo..\nooffffffoo\nooffffffoo\n..oooooo..\n"},
      {"ellipse_11x7", Shape::Ellipse, {1, 1, 12, 8}, true, true, 12, 9,
       "............\n....ooooo...\n..oofffffoo.\n.offfffffffo\n.offfffffffo\n.offfffffffo\n"
       "..oofffffoo.\n....ooooo...\n............\n"},
      {"ellipse_4x4", Shape::Ellipse, {0, 0, 4, 4}, true, true, 4, 4, ".oo.\noffo\noffo\n.oo.\n"},
      {"ellipse_3x3_is_a_diamond", Shape::Ellipse, {0, 0, 3, 3}, true, true, 3, 3, ".o.\nofo\n.o.\n"},
      // Two pixels high or less, an ellipse is drawn as the rectangle.
      {"ellipse_two_high", Shape::Ellipse, {0, 0, 9, 2}, true, true, 9, 3, "ooooooooo\nooooooooo\n.........\n"},
      {"ellipse_two_high_null_pen", Shape::Ellipse, {0, 0, 9, 2}, false, true, 9, 3,
       "ffffffff.\n.........\n.........\n"},
      {"ellipse_single_pixel", Shape::Ellipse, {1, 1, 2, 2}, true, true, 3, 3, "...\n...\n...\n"},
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
    const ReferenceShape reference(c.shape, c.box, c.pen);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        ASSERT_TRUE(PixelIs(canvas.dc(), x, y, ReferencePixel(reference, c.pen, c.brush, x, y)))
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
    const ReferenceShape reference(shape, {0, 3, kMax, kMax}, true);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 16; ++x) ASSERT_TRUE(PixelIs(edge.dc(), x, y, ReferencePixel(reference, true, true, x, y)));
  }
}

TEST(Shapes, HugeEllipsesWhoseRowsEndInsideTheBitmap) {
  // Boxes spanning most of the 32-bit plane whose rows end inside the
  // bitmap, at a scale where a floating square root alone cannot place them:
  // the exact integer tests do.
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
      const ReferenceShape reference(Shape::Ellipse, b, pen);
      for (int x = 0; x < 16; ++x)
        ASSERT_TRUE(PixelIs(canvas.dc(), x, 3, ReferencePixel(reference, pen, true, x, 3)))
            << "Ellipse(" << b.left << ", " << b.top << ", " << b.right << ", " << b.bottom << ")"
            << (pen ? "" : " null pen");
    }
  }
}

TEST(Shapes, TheReferenceEllipseWalkedAndSearchedAgrees) {
  // The tests' two ways to the ends of an ellipse's rows: every box up to
  // 48 x 48 and random ones up to 3000 pixels a side.
  std::mt19937 random(17);
  std::uniform_int_distribution<int64_t> side(3, 3000);
  std::vector<std::pair<int64_t, int64_t>> sizes;
  for (int64_t w = 3; w <= 48; ++w)
    for (int64_t h = 3; h <= 48; ++h) sizes.push_back({w, h});
  for (int n = 0; n < 60; ++n) sizes.push_back({side(random), side(random)});
  for (const auto& [w, h] : sizes) {
    const EllipseEnds ends(w - 1, h - 1);
    for (int64_t v = (h - 1) % 2; v <= h - 1; v += 2)
      ASSERT_EQ(ends.End(static_cast<uint64_t>(v)), ends.SearchedEnd(static_cast<uint64_t>(v)))
          << w << " x " << h << ", v = " << v;
  }
}

}  // namespace
}  // namespace sf::test
