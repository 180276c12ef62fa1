/*
 * Checks conversion of lengths between scale modes, from a table of known lengths to random pairs
 * of modes that must agree with a detour through twips. Bad modes and pixel counts too large for
 * 32 bits must raise errors rather than return a number.
 */
#include "platform/base/scale_mode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "platform/base/automation_error.h"
#include "tests/support/error_number.h"

namespace sf {
namespace {

using test::ErrorOf;

TEST(ScaleConvert, TableOfLengths) {
  // An inch is 1440 twips, 2540 HiMetric or 96 pixels, so a pixel is 15 twips and 1230 twips make
  // 82 pixels. The axis matters for characters, which are 120 twips across but 240 down.
  static const struct {
    double value;
    int from;
    int to;
    bool horizontal;
    double expected;
  } cases[] = {
      {1230, vbTwips, vbPixels, true, 82},
      {510, vbTwips, vbPixels, false, 34},
      {2540, vbHimetric, vbTwips, true, 1440},
      {2540, vbHimetric, vbPixels, false, 96},
      {10, vbPixels, vbTwips, true, 150},
      {4, vbPixels, vbTwips, false, 60},
      {150, vbTwips, vbInches, true, 150.0 / 1440.0},
      {60, vbTwips, vbInches, false, 60.0 / 1440.0},
      {1, vbInches, vbTwips, true, 1440},
      {96, vbPixels, vbHimetric, true, 2540},
      {1, vbPoints, vbTwips, true, 20},
      {1, vbCharacters, vbTwips, true, 120},
      {1, vbCharacters, vbTwips, false, 240},
      {10, vbMillimeters, vbHimetric, true, 1000},
      {1, vbCentimeters, vbMillimeters, false, 10},
      {25.4, vbMillimeters, vbTwips, true, 1440},
      // The user-defined scale is the object's own: twips.
      {150, vbUser, vbPixels, true, 10},
      {10, vbPixels, vbUser, false, 150},
      {-30, vbTwips, vbPixels, true, -2},
      {0, vbHimetric, vbCharacters, false, 0},
  };
  for (const auto& c : cases) {
    const double got = ScaleConvert(c.value, c.from, c.to, c.horizontal);
    EXPECT_DOUBLE_EQ(got, c.expected) << c.value << " from " << c.from << " to " << c.to
                                      << (c.horizontal ? " across" : " down") << ": expected " << c.expected << ", got "
                                      << got;
  }
}

TEST(ScaleConvert, SinglesInAndOut) {
  EXPECT_EQ(ScaleX(1230.0f, vbTwips, vbPixels), 82.0f);
  EXPECT_EQ(ScaleY(2540.0f, vbHimetric, vbTwips), 1440.0f);
  EXPECT_EQ(ScaleX(1.0f, vbPixels, vbTwips), 15.0f);
  // This quotient has no exact binary form, so the expected value is worked out in double and
  // narrowed once; the comparison is exact.
  EXPECT_EQ(ScaleY(60.0f, vbTwips, vbInches), static_cast<float>(60.0 / 1440.0));
}

TEST(ScaleConvert, ModesOutsideTheTableRaiseFive) {
  // The accepted modes run from 0 to 8, so -1 and 9 are their nearest neighbours. Each is tried as
  // source and as target.
  for (const int bad : {-1, 9, 100}) {
    EXPECT_EQ(ErrorOf([&] { ScaleConvert(1, bad, vbTwips, true); }), kErrInvalidProcedureCall) << bad;
    EXPECT_EQ(ErrorOf([&] { ScaleConvert(1, vbTwips, bad, false); }), kErrInvalidProcedureCall) << bad;
  }
}

// Converting through twips gives the direct conversion, for every pair of
// modes and axis; a seeded run whose case n can be replayed alone.
TEST(ScaleConvert, ThroughTwipsAgreesWithDirect) {
  for (int n = 0; n < 500; ++n) {
    std::mt19937 random(static_cast<uint32_t>(n));
    const int from = std::uniform_int_distribution<int>(0, 8)(random);
    const int to = std::uniform_int_distribution<int>(0, 8)(random);
    const bool horizontal = random() % 2 == 0;
    const double value = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
    const double direct = ScaleConvert(value, from, to, horizontal);
    const double viaTwips = ScaleConvert(ScaleConvert(value, from, vbTwips, horizontal), vbTwips, to, horizontal);
    // The tolerance grows with the result, since the rounding error of the two steps does; a fixed
    // one could not suit both inches and HiMetric.
    EXPECT_NEAR(direct, viaTwips, std::abs(direct) * 1e-12) << "case " << n;
  }
}

TEST(TwipsToPixels, RoundsHalvesToEven) {
  // At 15 twips per pixel, 22.5 twips are 1.5 pixels and go up to 2, while 37.5 are 2.5 and go
  // down to 2.
  static const struct {
    double twips;
    int32_t pixels;
  } cases[] = {{0, 0}, {7.5, 0}, {7.6, 1}, {22.5, 2}, {37.5, 2}, {1215, 81}, {1230 - 15, 81}, {-22.5, -2}};
  for (const auto& c : cases) EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.twips;
  EXPECT_EQ(ErrorOf([] { TwipsToPixels(1e12); }), kErrOverflow);
  EXPECT_EQ(ErrorOf([] { TwipsToPixels(std::nan("")); }), kErrOverflow);
}

}  // namespace
}  // namespace sf
