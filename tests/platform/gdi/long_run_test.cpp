// Long solid runs, which take the library's wide fill instead of the plain
// loop: for every length around the switch and every start, a horizontal
// line and a filled box set exactly the pixels a one-pixel-at-a-time
// reference sets, in both directions and clipped at the bitmap's edge.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/gdi/gdi_owners.h"
#include "tests/platform/gdi/canvas.h"

namespace sf::test {
namespace {

constexpr Rgb kPaper{0x102030};
constexpr Rgb kInk{0xC08040};
constexpr int kWidth = 1100;

// Row 1 holds [x0, x1) in ink, clipped to the bitmap; everything else is
// paper.
std::vector<uint32_t> Expected(int x0, int x1) {
  std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * 3, kPaper.value);
  for (int x = std::max(x0, 0); x < std::min(x1, kWidth); ++x) pixels[kWidth + static_cast<size_t>(x)] = kInk.value;
  return pixels;
}

// One row holding [x0, x1) in ink.
std::vector<uint32_t> Row(int x0, int x1) {
  const std::vector<uint32_t> rows = Expected(x0, x1);
  return std::vector<uint32_t>(rows.begin() + kWidth, rows.begin() + 2 * kWidth);
}

TEST(LongRuns, LinesAndBoxesMatchTheReferenceAroundTheSwitch) {
  static const int lengths[] = {1, 2, 3, 4, 5, 254, 255, 256, 257, 258, 263, 511, 1024, 1099, 1100, 1500};
  static const int starts[] = {-300, -1, 0, 1, 2, 3, 5, 7, 900};
  for (const int length : lengths) {
    for (const int start : starts) {
      const std::vector<uint32_t> expected = Expected(start, start + length);
      {
        Canvas forward(kWidth, 3, 32, kPaper);
        const OwnedPen pen(CreatePen(PS_SOLID, 1, kInk));
        const ScopedSelect select(forward.dc(), pen.get());
        MoveToEx(forward.dc(), start, 1, nullptr);
        LineTo(forward.dc(), start + length, 1);
        ASSERT_EQ(forward.Pixels(), expected) << "line from " << start << ", length " << length;
      }
      {
        // Drawn backwards the end point left out is the other one.
        Canvas backward(kWidth, 3, 32, kPaper);
        const OwnedPen pen(CreatePen(PS_SOLID, 1, kInk));
        const ScopedSelect select(backward.dc(), pen.get());
        MoveToEx(backward.dc(), start + length - 1, 1, nullptr);
        LineTo(backward.dc(), start - 1, 1);
        ASSERT_EQ(backward.Pixels(), expected) << "backward line from " << start << ", length " << length;
      }
      {
        Canvas box(kWidth, 4, 32, kPaper);
        const OwnedPen pen(CreatePen(PS_SOLID, 1, kInk));
        const OwnedBrush brush(CreateSolidBrush(kInk));
        const ScopedSelect selectPen(box.dc(), pen.get());
        const ScopedSelect selectBrush(box.dc(), brush.get());
        // Three rows: the outline's top and bottom edges and one row of fill.
        Rectangle(box.dc(), start, 1, start + length, 4);
        for (int y = 1; y < 4; ++y)
          ASSERT_EQ(box.Window(0, y, kWidth, 1), Row(start, start + length))
              << "box from " << start << ", length " << length << ", row " << y;
        ASSERT_EQ(box.Window(0, 0, kWidth, 1), std::vector<uint32_t>(kWidth, kPaper.value));
      }
    }
  }
}

}  // namespace
}  // namespace sf::test
