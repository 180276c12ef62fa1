// The painters' shortcuts against the plain way to the same pixels: an
// ellipse drawn with a hollow brush passes over the rows whose inside covers
// the whole clip, and must leave exactly the outline that the same ellipse
// drawn with a solid brush shows, at random boxes (many far larger than the
// bitmap), clips and band heights; and the painting loop's walk over an
// ellipse's rows, which steps from row to row in runs, gives the rows that
// each row's own test gives.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gdi/batch.h"
#include "platform/gdi/ellipse_rows.h"
#include "tests/platform/gdi/canvas.h"

namespace sf::test {
namespace {

constexpr Rgb kPen{0x0000FF};
constexpr Rgb kBrush{0x00FF00};
constexpr Rgb kPaper{0xFFFFFF};

struct EllipseCase {
  int left, top, right, bottom;
  RECT clip;
};

std::vector<uint32_t> DrawEllipse(const EllipseCase& c, bool solid) {
  Canvas canvas(61, 47, 32, kPaper);
  ScopedObject pen(canvas.dc(), SolidPen(kPen));
  const HGDIOBJ brush = solid ? SolidBrush(kBrush) : GetStockObject(HOLLOW_BRUSH);
  ScopedObject brushObject(canvas.dc(), brush);
  IntersectClipRect(canvas.dc(), c.clip.left, c.clip.top, c.clip.right, c.clip.bottom);
  Ellipse(canvas.dc(), c.left, c.top, c.right, c.bottom);
  SelectClipRgn(canvas.dc(), HRGN{});
  return canvas.Pixels();
}

TEST(EllipsePainter, AHollowEllipseLeavesTheOutlineOfASolidOne) {
  std::mt19937 rng(7);
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  for (int n = 0; n < 600; ++n) {
    // Boxes around the canvas's centre, from a few pixels to many times its
    // size, and clips anywhere on it.
    const int halfW = pick(1, n % 3 == 0 ? 30 : 3000), halfH = pick(1, n % 3 == 0 ? 25 : 2000);
    const int cx = 30 + pick(-8, 8), cy = 23 + pick(-8, 8);
    const EllipseCase c{cx - halfW, cy - halfH, cx + halfW + pick(0, 1), cy + halfH + pick(0, 1),
                        RECT{pick(-5, 40), pick(-5, 30), pick(20, 66), pick(15, 52)}};
    gdi::SetBandRows(n % 4);
    const std::vector<uint32_t> solid = DrawEllipse(c, true), hollow = DrawEllipse(c, false);
    gdi::SetBandRows(0);
    for (size_t i = 0; i < solid.size(); ++i) {
      const uint32_t expected = solid[i] == kPen.value ? kPen.value : kPaper.value;
      ASSERT_EQ(hollow[i], expected) << "case " << n << ", pixel (" << i % 61 << ", " << i / 61 << ") of the box ("
                                     << c.left << ", " << c.top << ", " << c.right << ", " << c.bottom << ")";
    }
  }
}

TEST(EllipseRows, TheWalkGivesEachRowAsItsOwnTestDoes) {
  std::mt19937 rng(11);
  auto pick = [&rng](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
  for (int n = 0; n < 3000; ++n) {
    // Small, flat, tall and large boxes, both parities of each side.
    const int64_t w = pick(3, n % 4 == 0 ? 12 : (n % 4 == 1 ? 300 : 5000));
    const int64_t h = pick(3, n % 4 == 2 ? 12 : (n % 4 == 3 ? 300 : 5000));
    const gdi::ShapeBox box{pick(-100, 100), pick(-100, 100), 0, 0};
    const gdi::ShapeBox shape{box.left, box.top, box.left + w, box.top + h};
    gdi::EllipseRows<uint64_t> walked(shape);
    const gdi::EllipseRows<uint64_t> plain(shape);
    // From anywhere above, in or below the box, in pieces of any length.
    int64_t y = shape.top + pick(-3, h + 2);
    walked.Seek(y);
    auto cursor = walked.Save();
    for (int piece = 0; piece < 4; ++piece) {
      const int64_t count = pick(0, h + 4);
      walked.ForNextInset(cursor, count, [&](int64_t inset) {
        ASSERT_EQ(inset, walked.InsetOf(plain.Row(y)))
            << "box " << w << " x " << h << " (case " << n << "), row " << y - shape.top;
        ++y;
      });
    }
  }
}

}  // namespace
}  // namespace sf::test
