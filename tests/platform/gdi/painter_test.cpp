// The painters' shortcuts against the plain way to the same pixels: an
// ellipse drawn with a hollow brush passes over the rows whose inside covers
// the whole clip, and must leave exactly the outline that the same ellipse
// drawn with a solid brush shows, at random boxes (many far larger than the
// bitmap), clips and band heights; and the rings of five ellipses that
// elliptical gradients draw, painted together as the union of their
// outlines, leave what the five ellipses drawn one by one leave. (The walk
// over an ellipse's rows is tested in raster/ellipse_rows_test.cpp.)
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "platform/gdi/gdi_testing.h"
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

// Rings from around the canvas (or far around it) inwards, as an
// elliptical gradient of the given sizes draws them.
std::vector<uint32_t> DrawRings(int seed, bool batched, int32_t bandRows) {
  std::mt19937 rng(static_cast<uint32_t>(seed));
  auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  gdi::SetBatching(batched);
  gdi::SetBandRows(bandRows);
  const int w = pick(5, 150), h = pick(5, 140);
  Canvas canvas(w, h, 32, kPaper);
  ScopedObject brush(canvas.dc(), GetStockObject(HOLLOW_BRUSH));
  if (seed % 3 == 0)
    IntersectClipRect(canvas.dc(), pick(-5, w / 2), pick(-5, h / 2), pick(w / 2, w + 5), pick(h / 2, h + 5));
  const int reach = seed % 4 == 0 ? 2000 : pick(0, 20);
  const int m = std::min(w, h) + reach;
  for (int i = 0; i < m; ++i) {
    ScopedObject pen(canvas.dc(), SolidPen(Rgb{static_cast<uint32_t>(pick(0, 0xFFFFFF))}));
    const int lo = i - reach, right = w + reach - i, bottom = h + reach - i;
    Ellipse(canvas.dc(), lo, lo, right, bottom);
    Ellipse(canvas.dc(), lo + 1, lo, right - 1, bottom);
    Ellipse(canvas.dc(), lo + 1, lo + 1, right, bottom);
    Ellipse(canvas.dc(), lo, lo + 1, right, bottom - 1);
    Ellipse(canvas.dc(), lo, lo, right - 1, bottom - 1);
  }
  SelectClipRgn(canvas.dc(), HRGN{});
  std::vector<uint32_t> pixels = canvas.Pixels();
  gdi::SetBatching(true);
  gdi::SetBandRows(0);
  return pixels;
}

TEST(RingPainter, ARingPaintsWhatItsFiveEllipsesPaint) {
  for (int seed = 1; seed <= 300; ++seed) {
    const std::vector<uint32_t> alone = DrawRings(seed, false, 0);
    ASSERT_EQ(DrawRings(seed, true, seed % 9), alone) << "rings " << seed;
  }
}

}  // namespace
}  // namespace sf::test
