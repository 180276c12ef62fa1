// OleTranslateColor over every form of OLE_COLOR: plain RGB, system
// colours, palette indices and palette-relative RGB, and the refused ones.
#include "platform/ole/ole_color.h"

#include <gtest/gtest.h>

#include "platform/gdi/objects.h"
#include "platform/user/user.h"

namespace sf {
namespace {

class OleTranslateColorTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetSysColors(); }
  void TearDown() override { ResetSysColors(); }
};

TEST_F(OleTranslateColorTest, ResolvesEachForm) {
  static const struct {
    uint32_t color;
    HRESULT hr;
    uint32_t rgb;  // when hr is S_OK
  } cases[] = {
      {0x00000000, S_OK, 0x000000},  {0x00123456, S_OK, 0x123456},
      {0x00FFFFFF, S_OK, 0xFFFFFF},  {0x8000000F, S_OK, 0xC0C0C0},  // button face
      {0x80000012, S_OK, 0x000000},                                 // button text
      {0x80000005, S_OK, 0xFFFFFF},                                 // window
      {0x80000000, S_OK, 0xC0C0C0},                                 // scroll bar
      {0x80000018, S_OK, 0xE1FFFF},                                 // tooltip background
      {0x8000001E, S_OK, 0xC0C0C0},                                 // menu bar, the last one
      {0x8000001F, E_INVALIDARG, 0},                                // beyond the last system colour
      {0x80FFFFFF, E_INVALIDARG, 0}, {0x02345678, S_OK, 0x345678},  // palette-relative RGB
      {0x01000000, E_INVALIDARG, 0},                                // palette index without a palette
      {0x03000000, E_INVALIDARG, 0}, {0x40000000, E_INVALIDARG, 0},
      {0x81000000, E_INVALIDARG, 0}, {0xFF000000, E_INVALIDARG, 0},
  };
  for (const auto& c : cases) {
    COLORREF rgb{0xDEADBEEF};
    EXPECT_EQ(OleTranslateColor(OleColor{c.color}, HPALETTE{}, &rgb), c.hr) << std::hex << c.color;
    EXPECT_EQ(rgb.value, c.hr == S_OK ? c.rgb : 0xDEADBEEF) << std::hex << c.color;
    // A null result only validates.
    EXPECT_EQ(OleTranslateColor(OleColor{c.color}, HPALETTE{}, nullptr), c.hr) << std::hex << c.color;
  }
}

TEST_F(OleTranslateColorTest, SystemColoursFollowTheCurrentScheme) {
  const int index = COLOR_BTNFACE;
  const COLORREF teal{0x808000};
  SetSysColors(1, &index, &teal);
  COLORREF rgb;
  ASSERT_EQ(OleTranslateColor(OleColor::SystemColor(COLOR_BTNFACE), HPALETTE{}, &rgb), S_OK);
  EXPECT_EQ(rgb, teal);
}

TEST_F(OleTranslateColorTest, PaletteIndicesReadTheGivenPalette) {
  const HPALETTE palette = CreateHalftonePalette(HDC{});
  ASSERT_TRUE(palette);
  const auto& entries = gdi::FindPalette(palette)->entries;
  ASSERT_GT(entries.size(), 10u);
  COLORREF rgb;
  EXPECT_EQ(OleTranslateColor(OleColor{0x01000000u | 10}, palette, &rgb), S_OK);
  EXPECT_EQ(rgb, entries[10]);
  EXPECT_EQ(OleTranslateColor(OleColor{0x01000000u | static_cast<uint32_t>(entries.size())}, palette, &rgb),
            E_INVALIDARG);
  // A plain colour ignores the palette.
  EXPECT_EQ(OleTranslateColor(OleColor{0x00ABCDEF}, palette, &rgb), S_OK);
  EXPECT_EQ(rgb.value, 0xABCDEFu);
  DeleteObject(palette);
}

}  // namespace
}  // namespace sf
