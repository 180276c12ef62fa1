// The painters' shortcuts against the plain way to the same pixels: an
// ellipse drawn with a hollow brush passes over the rows whose inside covers
// the whole clip, and must leave exactly the outline that the same ellipse
// drawn with a solid brush shows, at random boxes (many far larger than the
// bitmap), clips and band heights.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "platform/gdi/batch.h"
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

}  // namespace
}  // namespace sf::test
