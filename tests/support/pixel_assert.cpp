/*
 * Reads pixels back through GetPixel and turns each mismatch into a googletest result with a
 * readable message. The table check runs the single-pixel check row by row, and a separate helper
 * saves the picture for failure messages.
 */
#include "tests/support/pixel_assert.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/gdi/png_writer.h"

namespace sf::test {

::testing::AssertionResult PixelIs(HDC hdc, int x, int y, Rgb expected) {
  const Rgb got = GetPixel(hdc, x, y);
  if (got == expected) return ::testing::AssertionSuccess();
  char text[96];
  std::snprintf(text, sizeof text, "pixel (%d, %d): expected 0x%06X, got 0x%06X", x, y, expected.value, got.value);
  return ::testing::AssertionFailure() << text;
}

::testing::AssertionResult PixelsAre(HDC hdc, std::span<const ExpectedPixel> expected) {
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  bool allAsExpected = true;
  for (const ExpectedPixel& p : expected) {
    const ::testing::AssertionResult one = PixelIs(hdc, p.x, p.y, p.color);
    if (one) continue;
    // The first mismatch swaps the success for a failure and later ones append to it, so one run
    // reports every wrong row.
    if (allAsExpected) result = ::testing::AssertionFailure();
    allAsExpected = false;
    result << one.message() << (*p.what ? " (" : "") << p.what << (*p.what ? ")" : "") << '\n';
  }
  return result;
}

std::string SaveTestPicture(HDC hdc, const std::string& name) {
  const char* folder = std::getenv("SHEEN_TEST_OUTPUT");
  std::filesystem::path path = folder && *folder ? std::filesystem::path(folder) : std::filesystem::path(".");
  std::error_code error;
  // Passing an error_code keeps a failed directory creation from throwing; the PNG write below
  // decides what the caller is told.
  std::filesystem::create_directories(path, error);
  path /= name + ".png";
  // A picture that cannot be written must not fail the test a second time;
  // the message says so instead.
  if (!WriteDcPng(path.string(), hdc)) return path.string() + " (could not be written)";
  return path.string();
}

}  // namespace sf::test
