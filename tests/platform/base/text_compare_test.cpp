/*
 * Checks the case-blind text helpers: whole names, lower-casing, suffixes and GUIDs. Case is
 * ignored for ASCII letters alone, so other bytes must match exactly.
 */
#include "platform/base/text_compare.h"

#include <gtest/gtest.h>

#include <string_view>

namespace sf {
namespace {

TEST(TextCompare, NamesMatchWithoutRegardToAsciiCase) {
  static const struct {
    std::string_view a, b;
    bool same;
  } cases[] = {
      {"hDC", "hDc", true},
      {"BackColor", "BACKCOLOR", true},
      {"", "", true},
      {"Caption", "Captio", false},
      {"Captio", "Caption", false},
      {"ab", "a", false},
      {"@", "`", false},
      {"[", "{", false},  // neighbours of the letters stay apart
      {"\xC4", "\xE4", false},
      {"\xC4", "\xC4", true},  // bytes above ASCII compare as they are
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameNoCase(c.a, c.b), c.same) << "'" << c.a << "' ~ '" << c.b << "'";
    // Swapping the arguments catches a comparison that stops at the end of the shorter text.
    EXPECT_EQ(SameNoCase(c.b, c.a), c.same) << "'" << c.b << "' ~ '" << c.a << "'";
  }
}

TEST(TextCompare, LowerCasedTouchesOnlyAsciiCapitals) {
  // The signs @ and [ border the capitals, and adding 32 to them would give ` and {.
  EXPECT_EQ(LowerCased("CLSID\\{5E3F}\\InprocServer32 @[`{\xC4"), "clsid\\{5e3f}\\inprocserver32 @[`{\xC4");
  EXPECT_EQ(LowerCased(""), "");
}

TEST(TextCompare, EndsWithNoCase) {
  EXPECT_TRUE(EndsWithNoCase("out/Gallery.PNG", ".png"));
  EXPECT_TRUE(EndsWithNoCase(".png", ".png"));
  EXPECT_TRUE(EndsWithNoCase("anything", ""));
  // The text is shorter than the suffix, and an unsigned 3 - 4 would wrap, so the lengths have to
  // be compared before any offset is taken.
  EXPECT_FALSE(EndsWithNoCase("png", ".png"));
  EXPECT_FALSE(EndsWithNoCase("out/gallery.pn", ".png"));
}

TEST(TextCompare, GuidsMatchWithoutCaseOrBraces) {
  constexpr std::string_view kId = "{5E3F1A20-7C41-4B8E-9A51-3D2C6B7E0A01}";
  static const struct {
    std::string_view other;
    bool same;
  } cases[] = {
      {"{5E3F1A20-7C41-4B8E-9A51-3D2C6B7E0A01}", true},
      {"{5e3f1a20-7c41-4b8e-9a51-3d2c6b7e0a01}", true},
      {"5E3F1A20-7C41-4B8E-9A51-3D2C6B7E0A01", true},
      {"{5E3F1A20-7C41-4B8E-9A51-3D2C6B7E0A01", false},  // one brace is part of the text
      {"{5E3F1A20-7C41-4B8E-9A51-3D2C6B7E0A02}", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(SameGuid(kId, c.other), c.same) << c.other;
  // Two empty ids do not match, even though their texts are equal.
  EXPECT_FALSE(SameGuid("", ""));
  EXPECT_FALSE(SameGuid("{}", "{}"));
  // Braces come off only as an opening and closing pair around the text.
  EXPECT_EQ(WithoutBraces("{}"), "");
  EXPECT_EQ(WithoutBraces("}{"), "}{");
}

}  // namespace
}  // namespace sf
