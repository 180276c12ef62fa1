// BuildColorTable: the base runs in RGB and HSL, the repetition layout, and
// the cases where a count would reach outside the table.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "gradient/color_blend.h"
#include "platform/base/automation_error.h"
#include "typelib/enumerations.h"

namespace sf {
namespace {

constexpr int32_t kRed = 0x0000FF;
constexpr int32_t kBlue = 0xFF0000;
constexpr int32_t kWhite = 0xFFFFFF;
constexpr int32_t kBlack = 0x000000;

// The entries as the numbers they hold.
std::vector<int32_t> Values(const ColorTable& T) {
  std::vector<int32_t> values;
  for (const PackedColor& c : T) values.push_back(c.packed);
  return values;
}

std::string Describe(const ColorTable& T) {
  std::ostringstream s;
  s << std::hex;
  for (size_t i = 0; i < T.size(); ++i) s << (i ? " " : "") << i << ":" << T[i].packed;
  return s.str();
}

// Red to blue over s = 10 in RGB: q = 10, each channel moves 25.5 per step.
// T[i] = rnd(25.5 i) blue and rnd(255 - 25.5 i) red; the halves go to even
// (25.5 -> 26, 229.5 -> 230, 76.5 -> 76, 178.5 -> 178, 127.5 -> 128).
const std::vector<int32_t> kRedToBlue10 = {
    0x0000FF, 0x1A00E6, 0x3300CC, 0x4C00B2, 0x660099, 0x800080,
    0x990066, 0xB2004C, 0xCC0033, 0xE6001A, 0xFF0000,  // the base run, 0 to 10
    0xE6001A, 0xCC0033, 0xB2004C, 0x990066, 0x800080, 0x660099,
    0x4C00B2, 0x3300CC, 0x1A00E6, 0x0000FF,  // the backward segment: T[10 + k] = T[10 - k]
};

TEST(BuildColorTable, RedToBlueOneRepetition) {
  const ColorTable T = BuildColorTable(kRed, kBlue, 10, 1, gbmRGB);
  EXPECT_EQ(Values(T), kRedToBlue10) << Describe(T);
  // The backward segment writes T[10 + k] = T[rnd(10 - k)], so T[11] is
  // T[9] = blue rnd(9 * 25.5) = rnd(229.5) = 230, red rnd(255 - 229.5) = 26:
  // 0xE6001A. The mirror image of T[1] = 0x1A00E6 is T[19], not T[11].
  EXPECT_EQ(T[11].packed, 0xE6001A);
  EXPECT_EQ(T[19].packed, 0x1A00E6);
}

TEST(BuildColorTable, ThreeRepetitionsAlternateDirection) {
  // q = 10 / 3 = 3.33..., N = 3, the channels move 255 / q = 76.5 per step:
  // T[1] = blue rnd(76.5) = 76, red rnd(178.5) = 178; T[2] = 153 and 102.
  // Four segments of four entries: 0-3 forwards, 3-6 backwards (reading
  // rnd(q - k) = 3, 2, 1, 0), 6-9 forwards, 9-12 backwards; 13 to 20 stay 0.
  const std::vector<int32_t> expected = {0x0000FF, 0x4C00B2, 0x990066, 0xFF0000, 0x990066, 0x4C00B2, 0x0000FF,
                                         0x4C00B2, 0x990066, 0xFF0000, 0x990066, 0x4C00B2, 0x0000FF, 0,
                                         0,        0,        0,        0,        0,        0,        0};
  const ColorTable T = BuildColorTable(kRed, kBlue, 10, 3, gbmRGB);
  EXPECT_EQ(Values(T), expected) << Describe(T);
}

TEST(BuildColorTable, LayoutsOfTheRepetitionCount) {
  // White to black over s = 102: every RGB step is -2.5 (q = 102 / p).
  static const struct {
    const char* name;
    double p;
    int32_t lastWritten;  // the written part ends here; the rest stays 0
    std::vector<std::pair<int, int32_t>> entries;
  } cases[] = {
      // N = 102: 0 to 102 forwards, 102 to 204 back, T[204] = c1.
      {"p1",
       1,
       204,
       {{0, kWhite}, {1, 0xFCFCFC}, {51, 0x808080}, {101, 0x020202}, {102, kBlack}, {203, 0xFCFCFC}, {204, kWhite}}},
      // N = 51: forwards, back, forwards again to 153.
      {"p2", 2, 153, {{0, kWhite}, {51, kBlack}, {102, kWhite}, {153, kBlack}}},
      // q = 68, N = 68: two segments, 0 to 68 forwards, 68 to 136 back.
      {"p1_5", 1.5, 136, {{0, kWhite}, {68, kBlack}, {136, kWhite}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const ColorTable T = BuildColorTable(kWhite, kBlack, 102, c.p, gbmRGB);
    ASSERT_EQ(T.size(), 205u);
    for (const auto& [index, color] : c.entries) EXPECT_EQ(T[index].packed, color) << "T[" << index << "]";
    for (size_t i = static_cast<size_t>(c.lastWritten) + 1; i < T.size(); ++i)
      EXPECT_EQ(T[i].packed, 0) << "T[" << i << "]";
  }
}

TEST(BuildColorTable, FractionalQRepeatsOrSkipsSourceEntries) {
  // s = 67, p = 2: q = 33.5, N = 33; the backward segment at 33 reads
  // rnd(33.5 - k) = 34, 32, 32, 30 for k = 0 .. 3.
  const ColorTable T = BuildColorTable(kWhite, kBlack, 67, 2, gbmRGB);
  ASSERT_EQ(T.size(), 135u);
  EXPECT_EQ(T[34].packed, T[32].packed);  // k = 1 reads 32
  EXPECT_EQ(T[35].packed, T[32].packed);  // k = 2 reads 32 again
  EXPECT_EQ(T[33].packed, kBlack);        // k = 0 reads T[34] = c2 (T[N + 1])
  // T[30] = rnd(255 - 30 * 255 / 33.5) = rnd(26.64...) = 27.
  EXPECT_EQ(T[36].packed, 0x1B1B1B);
}

TEST(BuildColorTable, SmallTablesAndOtherModes) {
  // s below 2 is raised to 2: N = 2, T = c1, mid, c2, mid, c1 (mid: rnd(127.5)).
  for (int32_t s : {1, 0, -7}) {
    const ColorTable T = BuildColorTable(kWhite, kBlack, s, 1, gbmRGB);
    EXPECT_EQ(Values(T), (std::vector<int32_t>{kWhite, 0x808080, kBlack, 0x808080, kWhite}))
        << "s = " << s << ": " << Describe(T);
  }
  // A blend mode outside the enumeration leaves every entry black.
  for (int32_t mode : {2, -1, 1000}) {
    const ColorTable T = BuildColorTable(kRed, kBlue, 10, 1, mode);
    EXPECT_EQ(Values(T), std::vector<int32_t>(21, 0)) << "mode " << mode;
  }
}

TEST(BuildColorTable, MoreRepetitionsThanSteps) {
  // s = 10, p = 45: N = 0, so T[0] = T[1] = c2 and the rest stay 0. The HSL
  // run, which has no increments for N = 0, gives the same table.
  std::vector<int32_t> expected(21, 0);
  expected[0] = expected[1] = kBlue;
  for (int32_t mode : {gbmRGB, gbmHSL}) {
    const ColorTable T = BuildColorTable(kRed, kBlue, 10, 45, mode);
    EXPECT_EQ(Values(T), expected) << "mode " << mode << ": " << Describe(T);
  }
  // s < p < 2s: q lies in (0.5, 1), so the backward copy reads T[rnd(q)] =
  // T[1], which is c2 as well.
  EXPECT_EQ(Values(BuildColorTable(kRed, kBlue, 10, 15, gbmRGB)), expected);
}

TEST(BuildColorTable, FewerThanOneRepetition) {
  // s = 100, p = 0.8: q = 125, N = 125; no repetition layout. The first 100
  // entries cover 80 % of the way: T[100] = rnd(255 - 100 * 2.04) = 51.
  const ColorTable T = BuildColorTable(kWhite, kBlack, 100, 0.8, gbmRGB);
  ASSERT_EQ(T.size(), 201u);
  EXPECT_EQ(T[100].packed, 0x333333);
  EXPECT_EQ(T[124].packed, 0x020202);  // rnd(255 - 124 * 2.04) = rnd(2.04)
  EXPECT_EQ(T[125].packed, kBlack);
  for (size_t i = 127; i < T.size(); ++i) EXPECT_EQ(T[i].packed, 0) << "T[" << i << "]";
}

TEST(BuildColorTable, RunsLongerThanTheTableAreCut) {
  // p = 0.25 with s = 10: N = 40, far beyond the last index 20. The table
  // keeps its 21 entries, holding the first half of the longer run:
  // T[i] = rnd(255 - i * 255 / 40), so T[20] = rnd(127.5) = 128.
  const ColorTable T = BuildColorTable(kWhite, kBlack, 10, 0.25, gbmRGB);
  ASSERT_EQ(T.size(), 21u);
  EXPECT_EQ(T[0].packed, kWhite);
  EXPECT_EQ(T[20].packed, 0x808080);
  // Tiny counts give very long runs; the work stays within the table.
  for (int32_t mode : {gbmRGB, gbmHSL}) {
    const ColorTable tiny = BuildColorTable(kRed, kBlue, 100, 1e-6, mode);
    EXPECT_EQ(tiny.size(), 201u);
    EXPECT_NE(tiny[200].packed, 0) << "mode " << mode;
  }
}

TEST(BuildColorTable, HSLRunsTheShorterArcAndStartsOneStepIn) {
  // Red (hue 0) to blue (hue 170): dH = 170 becomes -85, through magenta.
  // Each step moves the hue by -8.5; entry i has hue 255 - 8.5 (i + 1).
  const ColorTable T = BuildColorTable(kRed, kBlue, 10, 1, gbmHSL);
  // T[0], hue 246.5: red 255, green 0, blue rnd(6 * 255 * 8.5 / 255) = 51.
  EXPECT_EQ(T[0].packed, 0x3300FF);
  EXPECT_EQ(T[4].packed, 0xFF00FF);   // hue 212.5: magenta
  EXPECT_EQ(T[9].packed, kBlue);      // T[N - 1] is c2
  EXPECT_EQ(T[10].packed, 0xFF3300);  // hue 161.5: one step past blue, towards green
  EXPECT_EQ(T[11].packed, kBlue);     // the backward segment reads T[9]
  EXPECT_EQ(T[20].packed, 0x3300FF);  // and ends on T[0]
  for (int i = 0; i < 10; ++i) EXPECT_EQ(T[i].packed & 0x00FF00, 0) << "no green on the way, T[" << i << "]";
}

TEST(BuildColorTable, HSLFromWhiteCarriesTheGreysHue) {
  // White counts as hue 170 (blue); to red (hue 0) dH = -170 becomes 85, so
  // the hue climbs through 255 (pinks) while the lightness falls to 127.5.
  const ColorTable T = BuildColorTable(kWhite, kRed, 10, 1, gbmHSL);
  EXPECT_EQ(T[9].packed, kRed);
  for (int i = 0; i < 9; ++i) {
    const int32_t red = T[i].packed & 0xFF;
    const int32_t green = (T[i].packed >> 8) & 0xFF;
    const int32_t blue = (T[i].packed >> 16) & 0xFF;
    EXPECT_GE(blue, green) << "T[" << i << "] = 0x" << std::hex << T[i].packed;
    EXPECT_GE(red, green) << "T[" << i << "] = 0x" << std::hex << T[i].packed;
  }
}

TEST(BuildColorTable, CountsBeyond32BitsAreError6) {
  const double inf = std::numeric_limits<double>::infinity();
  static const struct {
    int32_t s;
    double p;
  } cases[] = {
      {102, 2147483647.0},  // floor(p) + 1 does not fit
      {102, 1e300},        {102, inf}, {102, std::numeric_limits<double>::quiet_NaN()}, {102, 0},  // q is infinite
      {100, 1e-8},                                                                                 // q = 1e10
  };
  for (const auto& c : cases) {
    try {
      BuildColorTable(kWhite, kBlack, c.s, c.p, gbmRGB);
      ADD_FAILURE() << "p = " << c.p << " did not overflow";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), 6) << "p = " << c.p;
    }
  }
  // The largest count that fits: N = 0, and the layout stops early.
  const ColorTable T = BuildColorTable(kWhite, kRed, 102, 2147483646.0, gbmRGB);
  EXPECT_EQ(T[0].packed, kRed);
  EXPECT_EQ(T[1].packed, kRed);
  EXPECT_EQ(T[2].packed, 0);
}

}  // namespace
}  // namespace sf
