// The colour arithmetic: comparisons, the guarded division, RGB to HSL and
// back, and the single-channel HUEtoRGB.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

#include "gradient/color_blend.h"
#include "platform/base/automation_error.h"

namespace sf {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(MaxOfMinOf, EqualAndNaNOperandsGiveTheSecond) {
  static const struct {
    double a, b, max, min;
  } cases[] = {
      {1, 2, 2, 1}, {2, 1, 2, 1}, {-3, -3, -3, -3}, {255, 300, 300, 255}, {0, -5, 0, -5},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MaxOf(c.a, c.b), c.max) << "MaxOf(" << c.a << ", " << c.b << ")";
    EXPECT_EQ(MinOf(c.a, c.b), c.min) << "MinOf(" << c.a << ", " << c.b << ")";
  }
  // +0 and -0 compare equal, so the second operand's sign shows.
  EXPECT_TRUE(std::signbit(MaxOf(0.0, -0.0)));
  EXPECT_FALSE(std::signbit(MinOf(-0.0, 0.0)));
  // Every comparison with NaN is false.
  EXPECT_EQ(MaxOf(kNaN, 3), 3);
  EXPECT_EQ(MinOf(kNaN, 3), 3);
  EXPECT_TRUE(std::isnan(MaxOf(3, kNaN)));
  EXPECT_TRUE(std::isnan(MinOf(3, kNaN)));
}

TEST(SafeDivide, FailingDivisionsGiveZero) {
  static const struct {
    double a, b, out;
  } cases[] = {
      {6, 3, 2},    {-255, 10, -25.5}, {1, 0, 0},          {0, 0, 0},
      {-5, 0, 0},   {1, -0.0, 0},      {1e308, 1e-308, 0},  // the quotient overflows
      {kNaN, 2, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeDivide(c.a, c.b), c.out) << c.a << " / " << c.b;
}

TEST(RGBtoHSL, Examples) {
  static const struct {
    int32_t c;
    double H, S, L;
  } cases[] = {
      {0xFFFFFF, 170, 0, 255},      // greys count as blue
      {0x000000, 170, 0, 0},        //
      {0x808080, 170, 0, 128},      //
      {0x0000FF, 0, 255, 127.5},    // red
      {0x00FF00, 85, 255, 127.5},   // green
      {0xFF0000, 170, 255, 127.5},  // blue
      {0x336699, 21.25, 127.5, 102},
      {0x00FFFF, 42.5, 255, 127.5},             // yellow: red wins the tie with green
      {0xFFFF00, 127.5, 255, 127.5},            // cyan: green wins the tie with blue
      {0xFF00FF, 212.5, 255, 127.5},            // magenta: red wins, -42.5 + 255
      {0x8080FF, 0, 255, 191.5},                // light: S = 255 * 127 / (510 - 383)
      {0x7F000000 | 0x00FF00, 85, 255, 127.5},  // bits 24 to 31 play no part
      {-1, 170, 0, 255},
  };
  for (const auto& c : cases) {
    const HSLColor h = RGBtoHSL(c.c);
    EXPECT_DOUBLE_EQ(h.H, c.H) << std::hex << c.c;
    EXPECT_DOUBLE_EQ(h.S, c.S) << std::hex << c.c;
    EXPECT_DOUBLE_EQ(h.L, c.L) << std::hex << c.c;
  }
}

TEST(HSLtoRGB, ExamplesAndClampingInPlace) {
  static const struct {
    HSLColor in;
    HSLColor clamped;
    int32_t out;
  } cases[] = {
      {{0, 255, 127.5}, {0, 255, 127.5}, 0x0000FF},
      {{85, 255, 127.5}, {85, 255, 127.5}, 0x00FF00},
      {{170, 255, 127.5}, {170, 255, 127.5}, 0xFF0000},
      {{42.5, 255, 127.5}, {42.5, 255, 127.5}, 0x00FFFF},
      {{0, 255, 191.5}, {0, 255, 191.5}, 0x8080FF},
      {{300, -5, 100}, {255, 0, 100}, 0x646464},
      {{0, 0, 200.5}, {0, 0, 200.5}, 0xC8C8C8},  // rnd(200.5) = 200
      {{0, 0, 201.5}, {0, 0, 201.5}, 0xCACACA},  // rnd(201.5) = 202
      {{-10, 400, -1}, {0, 255, 0}, 0x000000},
      // MinOf(NaN, 255) is 255, so NaN components become 255: white.
      {{kNaN, kNaN, kNaN}, {255, 255, 255}, 0xFFFFFF},
  };
  for (const auto& c : cases) {
    HSLColor h = c.in;
    EXPECT_EQ(HSLtoRGB(h), c.out) << "(" << c.in.H << ", " << c.in.S << ", " << c.in.L << ")";
    EXPECT_EQ(h.H, c.clamped.H);
    EXPECT_EQ(h.S, c.clamped.S);
    EXPECT_EQ(h.L, c.clamped.L);
  }
}

TEST(HUEtoRGB, ChannelValuesAndUnchangedArguments) {
  static const struct {
    double H;
    int32_t out;
  } cases[] = {
      {42.4, 254},                              // rnd(1530 * 42.4 / 255) = rnd(254.4)
      {42.5, 255},                              // the comparisons are strict: takes FA
      {0, 0},      {127.4, 255}, {127.5, 255},  // rnd(1530 * 42.5 / 255)
      {169.9, 1},                               // rnd(0.6)
      {170, 0},    {-85, 0},                    // taken as 170
      {300, 255},                               // taken as 45
      {255.5, 3},                               // taken as 0.5: rnd(1530 * 0.5 / 255)
      {600, 0},                                 // one correction only: 345 takes FB
  };
  for (const auto& c : cases) {
    double FA = 255;
    double FB = 0;
    EXPECT_EQ(HUEtoRGB(FA, FB, c.H), c.out) << "H = " << c.H;
    EXPECT_EQ(FA, 255);
    EXPECT_EQ(FB, 0);
  }
  // The products are formed from the left: (FA - FB) * 6 * H / 255 + FB.
  double FA = 200;
  double FB = 50;
  EXPECT_EQ(HUEtoRGB(FA, FB, 10), 85);  // 150 * 6 * 10 / 255 + 50 = 85.29...
  EXPECT_EQ(FA, 200);
  EXPECT_EQ(FB, 50);
}

TEST(HUEtoRGB, OverflowIsError6) {
  double FA = 1e300;
  double FB = 0;
  try {
    HUEtoRGB(FA, FB, 100);
    ADD_FAILURE() << "no overflow";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), 6);
  }
}

// Every colour survives the round trip to HSL and back: the arithmetic keeps
// enough precision that rounding lands on the original channels. Case n
// replays alone with seed n.
TEST(HSLRoundTrip, SeededColoursComeBackUnchanged) {
  for (uint32_t seed = 1; seed <= 20; ++seed) {
    std::mt19937 random(seed);
    for (int i = 0; i < 2000; ++i) {
      const auto c = static_cast<int32_t>(random() & 0xFFFFFF);
      HSLColor h = RGBtoHSL(c);
      ASSERT_EQ(HSLtoRGB(h), c) << "seed " << seed << ", colour 0x" << std::hex << c;
    }
  }
}

}  // namespace
}  // namespace sf
