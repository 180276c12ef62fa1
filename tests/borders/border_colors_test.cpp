// AdjustColor and ComputeBorderColors.
#include <gtest/gtest.h>

#include "borders/border_colors.h"
#include "platform/user/user.h"

namespace sf {
namespace {

// Puts the classic colour scheme back whatever a test changed.
struct ScopedColorScheme {
  ScopedColorScheme() = default;
  ~ScopedColorScheme() { ResetSysColors(); }
  ScopedColorScheme(const ScopedColorScheme&) = delete;
  ScopedColorScheme& operator=(const ScopedColorScheme&) = delete;
};

TEST(AdjustColor, Examples) {
  static const struct {
    uint32_t color;
    int32_t delta;
    uint32_t expected;
  } cases[] = {
      {0x102030, 0, 0x102030},
      {0x102030, +96, 0x708090},
      {0x102030, -80, 0x000000},  // every channel clamps at 0
      {0xFFFFFF, +48, 0xFFFFFF},
      {0x000000, -160, 0x000000},
      {0xC0C0C0, -160, 0x202020},
      {0xC0C0C0, +96, 0xFFFFFF},
      {0xC0C0C0, -80, 0x707070},
      {0xC0C0C0, +48, 0xF0F0F0},
      {0x8000000F, 0, 0xC0C0C0},    // button face of the classic scheme
      {0x80000012, +60, 0x3C3C3C},  // button text, black, plus 60
      // The invalid colour resolves through index 0x7FFFFFFF to black.
      {0xFFFFFFFF, +96, 0x606060},
      {0xFFFFFFFF, -160, 0x000000},
      {0xFFFFFFFF, 0, 0x000000},
      // A system index that names no colour is black too.
      {0x80000063, +10, 0x0A0A0A},
      // A palette colour's top byte lands in blue, which then clamps.
      {0x01000000, 0, 0xFF0000},
      {0x01000000, -80, 0xB00000},
      {0x02123456, 0, 0xFF3456},
      {0x7F000000, -32512, 0x000000},  // blue 32512 - 32512
      {0x7F000000, -32513, 0x000000},
      {0x7FFF0000, -32767, 0x000000},
      {0x7FFF0000, -32512, 0xFF0000},  // blue 32767 - 32512 = 255
      // Each channel clamps on its own.
      {0x00FF8001, -2, 0xFD7E00},
      {0x00FE7F00, +1, 0xFF8001},
      // Amounts at the ends of the 32-bit range.
      {0x00123456, INT32_MAX, 0xFFFFFF},
      {0x7FFFFFFF, INT32_MAX, 0xFFFFFF},
      {0x00123456, INT32_MIN, 0x000000},
  };
  for (const auto& c : cases) {
    const Rgb got = AdjustColor(OleColor{c.color}, c.delta);
    EXPECT_EQ(got.value, c.expected) << std::hex << "AdjustColor(0x" << c.color << ", " << std::dec << c.delta
                                     << "): expected 0x" << std::hex << c.expected << ", got 0x" << got.value;
  }
}

TEST(AdjustColor, ResolvesASystemColourToItsCurrentValue) {
  ScopedColorScheme restore;
  EXPECT_EQ(AdjustColor(OleColor{0x8000000F}, 0), GetSysColor(COLOR_BTNFACE));
  const int index = COLOR_BTNFACE;
  const COLORREF color{0x336699};
  SetSysColors(1, &index, &color);
  EXPECT_EQ(AdjustColor(OleColor{0x8000000F}, 0), Rgb{0x336699});
  EXPECT_EQ(AdjustColor(OleColor{0x8000000F}, +16), Rgb{0x4376A9});
}

TEST(ComputeBorderColors, StandardStyleTakesTheSystemColours) {
  const BorderColorSet system{GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT),
                              GetSysColor(COLOR_BTNHIGHLIGHT)};
  // The classic scheme's values, so that a wrong index shows.
  EXPECT_EQ(system, (BorderColorSet{Rgb{0x808080}, Rgb{0x000000}, Rgb{0xDFDFDF}, Rgb{0xFFFFFF}}));
  static const struct {
    int32_t style;
    uint32_t borderColor;
  } cases[] = {
      {0, 0x8000000F}, {0, 0x102030}, {0, 0xFFFFFFFF}, {7, 0xC0C0C0}, {-1, 0xC0C0C0}, {4, 0x123456}, {INT32_MIN, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ComputeBorderColors(c.style, OleColor{c.borderColor}), system)
        << "Style " << c.style << ", BorderColor 0x" << std::hex << c.borderColor;
}

TEST(ComputeBorderColors, ShadedStylesShadeBorderColor) {
  static const struct {
    int32_t style;
    uint32_t borderColor;
    BorderColorSet expected;
  } cases[] = {
      {1, 0xC0C0C0, {Rgb{0x707070}, Rgb{0x202020}, Rgb{0xF0F0F0}, Rgb{0xFFFFFF}}},
      {2, 0xC0C0C0, {Rgb{0x707070}, Rgb{0x202020}, Rgb{0xF0F0F0}, Rgb{0xFFFFFF}}},
      {3, 0xC0C0C0, {Rgb{0x707070}, Rgb{0x202020}, Rgb{0xF0F0F0}, Rgb{0xFFFFFF}}},
      // The default BorderColor, button face, under the classic scheme.
      {1, 0x8000000F, {Rgb{0x707070}, Rgb{0x202020}, Rgb{0xF0F0F0}, Rgb{0xFFFFFF}}},
      {3, 0x102030, {Rgb{0x000000}, Rgb{0x000000}, Rgb{0x405060}, Rgb{0x708090}}},
      {2, 0x00A05000, {Rgb{0x500000}, Rgb{0x000000}, Rgb{0xD08030}, Rgb{0xFFB060}}},
  };
  for (const auto& c : cases) {
    const BorderColorSet got = ComputeBorderColors(c.style, OleColor{c.borderColor});
    EXPECT_EQ(got.BorderShadow, c.expected.BorderShadow) << "Style " << c.style;
    EXPECT_EQ(got.BorderDarkShadow, c.expected.BorderDarkShadow) << "Style " << c.style;
    EXPECT_EQ(got.BorderLight, c.expected.BorderLight) << "Style " << c.style;
    EXPECT_EQ(got.BorderHighlight, c.expected.BorderHighlight) << "Style " << c.style;
  }
}

TEST(ComputeBorderColors, FollowsAChangeOfTheColourScheme) {
  ScopedColorScheme restore;
  static constexpr int kIndices[] = {COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW,
                                     COLOR_3DLIGHT};
  static constexpr COLORREF kColors[] = {Rgb{0x405080}, Rgb{0x111111}, Rgb{0x222222}, Rgb{0x333333}, Rgb{0x444444}};
  SetSysColors(5, kIndices, kColors);
  EXPECT_EQ(ComputeBorderColors(0, OleColor{0xC0C0C0}),
            (BorderColorSet{Rgb{0x111111}, Rgb{0x333333}, Rgb{0x444444}, Rgb{0x222222}}));
  // The shaded styles follow the new button face through the default
  // BorderColor, and a plain BorderColor not at all.
  EXPECT_EQ(ComputeBorderColors(1, OleColor{0x8000000F}),
            (BorderColorSet{Rgb{0x000030}, Rgb{0x000000}, Rgb{0x7080B0}, Rgb{0xA0B0E0}}));
  EXPECT_EQ(ComputeBorderColors(1, OleColor{0xC0C0C0}),
            (BorderColorSet{Rgb{0x707070}, Rgb{0x202020}, Rgb{0xF0F0F0}, Rgb{0xFFFFFF}}));
  ResetSysColors();
  EXPECT_EQ(ComputeBorderColors(0, OleColor{0xC0C0C0}),
            (BorderColorSet{Rgb{0x808080}, Rgb{0x000000}, Rgb{0xDFDFDF}, Rgb{0xFFFFFF}}));
  EXPECT_EQ(ComputeBorderColors(1, OleColor{0x8000000F}),
            (BorderColorSet{Rgb{0x707070}, Rgb{0x202020}, Rgb{0xF0F0F0}, Rgb{0xFFFFFF}}));
}

}  // namespace
}  // namespace sf
