// The painting loop's walk over an ellipse's rows, which steps from row to
// row in runs, against each row's own test.
#include "platform/gdi/raster/ellipse_rows.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>

namespace sf::gdi {
namespace {

TEST(EllipseRows, TheWalkGivesEachRowAsItsOwnTestDoes) {
  std::mt19937 rng(11);
  auto pick = [&rng](int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); };
  for (int n = 0; n < 3000; ++n) {
    // Small, flat, tall and large boxes, both parities of each side.
    const int64_t w = pick(3, n % 4 == 0 ? 12 : (n % 4 == 1 ? 300 : 5000));
    const int64_t h = pick(3, n % 4 == 2 ? 12 : (n % 4 == 3 ? 300 : 5000));
    const ShapeBox box{pick(-100, 100), pick(-100, 100), 0, 0};
    const ShapeBox shape{box.left, box.top, box.left + w, box.top + h};
    EllipseRows<uint64_t> walked(shape);
    const EllipseRows<uint64_t> plain(shape);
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
}  // namespace sf::gdi
