// Pixel checks for tests: exact colours at exact coordinates, with a PNG of
// the bitmap written into the build's test output on a mismatch.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>

#include "platform/gdi/gdi.h"

namespace sf::test {

// Success when GetPixel(hdc, x, y) is expected; the message says
// "pixel (x, y): expected 0x..., got 0x...".
::testing::AssertionResult PixelIs(HDC hdc, int x, int y, Rgb expected);

// A colour expected at a pixel: a row of a table of pixel checks, with what
// the pixel shows for a failure message.
struct ExpectedPixel {
  int x, y;
  Rgb color;
  const char* what = "";
};

// Success when every pixel of the table is as expected; the message names
// each one that is not, as PixelIs does, and what it shows.
::testing::AssertionResult PixelsAre(HDC hdc, std::span<const ExpectedPixel> expected);

// Writes the bitmap selected in hdc to $SHEEN_TEST_OUTPUT/<name>.png (or the
// current directory) and returns the path; for failure messages.
std::string SaveTestPicture(HDC hdc, const std::string& name);

}  // namespace sf::test
