#include "tests/support/pixel_assert.h"

#include <cstdio>

namespace sf::test {

::testing::AssertionResult PixelIs(HDC hdc, int x, int y, Rgb expected) {
  const Rgb got = GetPixel(hdc, x, y);
  if (got == expected) return ::testing::AssertionSuccess();
  char text[96];
  std::snprintf(text, sizeof text, "pixel (%d, %d): expected 0x%06X, got 0x%06X", x, y, expected.value, got.value);
  return ::testing::AssertionFailure() << text;
}

std::string SaveTestPicture(HDC, const std::string& name) {
  // Filled in once the PNG writer exists.
  return name;
}

}  // namespace sf::test
