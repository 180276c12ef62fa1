// GetSysColor's classic scheme, and changing and restoring the scheme.
#include <gtest/gtest.h>

#include <climits>

#include "tests/platform/user/user_fixtures.h"

namespace sf::test {
namespace {

// Checks the system colour table and the screen metrics by index. The colour tests read the
// classic scheme, change entries with SetSysColors and reset them, with GetSysColor as the only
// view of the result. The scheme is shared by all tests, so those that call SetSysColors hold a
// ScopedColorScheme, and the exact values expected here depend on it being restored.
TEST(GetSysColor, ClassicSchemeByIndex) {
  static const struct {
    int index;
    uint32_t color;  // COLORREF 0x00BBGGRR
  } cases[] = {
      {COLOR_SCROLLBAR, 0xC0C0C0},
      {COLOR_BACKGROUND, 0x808000},
      {COLOR_ACTIVECAPTION, 0x800000},
      {COLOR_INACTIVECAPTION, 0x808080},
      {COLOR_MENU, 0xC0C0C0},
      {COLOR_WINDOW, 0xFFFFFF},
      {COLOR_WINDOWFRAME, 0x000000},
      {COLOR_MENUTEXT, 0x000000},
      {COLOR_WINDOWTEXT, 0x000000},
      {COLOR_CAPTIONTEXT, 0xFFFFFF},
      {COLOR_ACTIVEBORDER, 0xC0C0C0},
      {COLOR_INACTIVEBORDER, 0xC0C0C0},
      {COLOR_APPWORKSPACE, 0x808080},
      {COLOR_HIGHLIGHT, 0x800000},
      {COLOR_HIGHLIGHTTEXT, 0xFFFFFF},
      {COLOR_BTNFACE, 0xC0C0C0},
      {COLOR_BTNSHADOW, 0x808080},
      {COLOR_GRAYTEXT, 0x808080},
      {COLOR_BTNTEXT, 0x000000},
      {COLOR_INACTIVECAPTIONTEXT, 0xC0C0C0},
      {COLOR_BTNHIGHLIGHT, 0xFFFFFF},
      {COLOR_3DDKSHADOW, 0x000000},
      {COLOR_3DLIGHT, 0xDFDFDF},
      {COLOR_INFOTEXT, 0x000000},
      {COLOR_INFOBK, 0xE1FFFF},
      {25, 0x000000},  // names no colour
      {COLOR_HOTLIGHT, 0x800000},
      {COLOR_GRADIENTACTIVECAPTION, 0xD08410},
      {COLOR_GRADIENTINACTIVECAPTION, 0xB5B5B5},
      {COLOR_MENUHILIGHT, 0x800000},
      {COLOR_MENUBAR, 0xC0C0C0},
      // No system colour outside 0 .. 30: black.
      {-1, 0},
      {31, 0},
      {0x7FFFFFFF, 0},
      {INT_MIN, 0},
  };
  // An index outside the table reads as plain black, so the returned colour alone cannot tell a
  // bad index from a black entry.
  for (const auto& c : cases) EXPECT_EQ(GetSysColor(c.index).value, c.color) << "index " << c.index;
}

TEST(SetSysColors, ChangesTheSchemeUntilReset) {
  ScopedColorScheme restore;
  const int indices[] = {COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNFACE};
  // The top byte is not part of a colour; a later entry for the same index
  // wins, as the entries are applied in order.
  const COLORREF colors[] = {Rgb{0x12345678}, Rgb{0x00ABCDEF}, Rgb{0x00102030}};
  ASSERT_EQ(SetSysColors(3, indices, colors), 1);
  // The first entry set this colour and the third replaced it.
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE).value, 0x102030u);
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW).value, 0xABCDEFu);
  EXPECT_EQ(GetSysColor(COLOR_BTNHIGHLIGHT).value, 0xFFFFFFu) << "an entry not named stays";

  // Resets explicitly so that the result can be checked; the owner's own reset comes too late for
  // that.
  ResetSysColors();
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE).value, 0xC0C0C0u);
  EXPECT_EQ(GetSysColor(COLOR_BTNSHADOW).value, 0x808080u);
}

TEST(SetSysColors, RefusesBadArgumentsWithoutChangingAnything) {
  ScopedColorScheme restore;
  static const struct {
    const char* name;
    int count;
    int second;  // the index of the second entry
  } cases[] = {
      {"index_25_names_no_colour", 2, 25},
      {"index_past_the_end", 2, 31},
      {"negative_index", 2, -1},
      {"negative_count", -1, COLOR_BTNSHADOW},
  };
  for (const auto& c : cases) {
    // The first entry is valid in every case. BTNFACE keeping its classic colour therefore shows
    // that the whole list is checked before anything is applied, and not entry by entry.
    const int indices[] = {COLOR_BTNFACE, c.second};
    const COLORREF colors[] = {Rgb{0x010203}, Rgb{0x040506}};
    EXPECT_EQ(SetSysColors(c.count, indices, colors), 0) << c.name;
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE).value, 0xC0C0C0u) << c.name;
  }
  EXPECT_EQ(SetSysColors(1, nullptr, nullptr), 0);
  // With a count of 0 the arrays are not needed, so null pointers are accepted here and refused
  // just above.
  EXPECT_EQ(SetSysColors(0, nullptr, nullptr), 1) << "nothing to change is no error";
  EXPECT_EQ(GetSysColor(25).value, 0u);
}

TEST(GetSystemMetrics, ScreenAndIconSizes) {
  static const struct {
    int index;
    int value;
  } cases[] = {
      {SM_CXSCREEN, 1920}, {SM_CYSCREEN, 1080}, {SM_CXICON, 32}, {SM_CYICON, 32}, {-1, 0}, {9999, 0},
  };
  // Unknown metrics read as 0. The icon size of 32 x 32 is also the size to which DrawIcon scales
  // icons in the icon tests.
  for (const auto& c : cases) EXPECT_EQ(GetSystemMetrics(c.index), c.value) << "metric " << c.index;
}

}  // namespace
}  // namespace sf::test
