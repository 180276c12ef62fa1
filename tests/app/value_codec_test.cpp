// The one spelling of property values: every kind read from text, colours
// and enumerations written back, and the messages of what does not fit.
#include "app/value_codec.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "platform/base/text_compare.h"
#include "typelib/type_library.h"

namespace sf::app {
namespace {

using typelib::Vt;

ValueSpelling EnumSpelling(std::string_view name, Vt vt = Vt::Enum) { return {vt, typelib::FindEnum(name)}; }

TEST(PropertyValues, EveryKindIsReadFromItsSpelling) {
  static const struct {
    ValueSpelling spelling;
    const char* text;
    Variant expected;
  } cases[] = {
      {{Vt::Bool}, "True", Variant(true)},
      {{Vt::Bool}, "FALSE", Variant(false)},
      {{Vt::I2}, "-32768", Variant(int16_t{-32768})},
      {{Vt::I4}, "2147483647", Variant(int32_t{2147483647})},
      {EnumSpelling("sfStyle"), "sfsGradient", Variant(int32_t{1})},
      {EnumSpelling("sfStyle"), "SFSTRANSPARENT", Variant(int32_t{3})},
      {EnumSpelling("sfStyle"), "7", Variant(int32_t{7})},  // any number, as the property takes it
      {EnumSpelling("GradType"), "gtElliptical", Variant(int32_t{1})},
      {{Vt::R8}, "-1.5e2", Variant(-150.0)},
      {{Vt::R4}, "8.25", Variant(8.25f)},
      {{Vt::Str}, "", Variant("")},
      {{Vt::OleColor}, "#FF8000", Variant(OleColor(0x000080FF))},
      {{Vt::OleColor}, "0x8000000f", Variant(OleColor(0x8000000F))},
      {{Vt::OleColor}, "0xFF", Variant(OleColor(0x000000FF))},
      {{Vt::OleColor}, "system:ButtonFace", Variant(OleColor(0x8000000F))},
      {{Vt::OleColor}, "System:windowtext", Variant(OleColor(0x80000008))},
      {{Vt::OleColor}, "system:ScrollBar", Variant(OleColor(0x80000000))},
      {{Vt::OleColor}, "system:MenuBar", Variant(OleColor(0x8000001E))},
  };
  for (const auto& c : cases) {
    const Variant v = ParseValue(c.spelling, c.text);
    EXPECT_EQ(v.Type(), c.expected.Type()) << c.text;
    EXPECT_EQ(v, c.expected) << c.text << ": got " << v.Describe();
  }
}

TEST(PropertyValues, WhatDoesNotFitSaysWhatItIsNotAndWhatItMayHaveMeant) {
  static const struct {
    ValueSpelling spelling;
    const char* text;
    const char* message;
  } cases[] = {
      {EnumSpelling("sfAppearance"), "sfaBevelInsett",
       "'sfaBevelInsett' is not an sfAppearance member (did you mean sfaBevelInset?)"},
      {EnumSpelling("sfAutoSize"), "big",
       "'big' is not an sfAutoSize member (sfasNone, sfasPictureToControl, sfasControlToPicture) or a whole number"},
      {EnumSpelling("GradType"), "round",
       "'round' is not a GradType member (gtNormal, gtElliptical, gtRectangular) or a whole number"},
      {{Vt::OleColor},
       "system:ButonFace",
       "'system:ButonFace' is not a colour (#RRGGBB, 0x00BBGGRR or system:Name) (did you mean system:ButtonFace?)"},
      {{Vt::OleColor}, "red", "'red' is not a colour (#RRGGBB, 0x00BBGGRR or system:Name)"},
      {{Vt::OleColor}, "#GG0000", "'#GG0000' is not a colour (#RRGGBB, 0x00BBGGRR or system:Name)"},
      {{Vt::Bool}, "yes", "'yes' is not True or False"},
      {{Vt::I2}, "40000", "'40000' is not a whole number from -32768 to 32767"},
      {{Vt::R8}, "ten", "'ten' is not a number (or NaN, Inf, -Inf)"},
      {{Vt::Font},
       "Arial",
       "'Arial' is not a font (Name,Size[,bold][,italic][,underline][,strikethrough], the size "
       "above 0)"},
  };
  for (const auto& c : cases) {
    try {
      ParseValue(c.spelling, c.text);
      ADD_FAILURE() << c.text << " was taken";
    } catch (const ValueError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(PropertyValues, TheThirtyOneSystemColoursHaveOneNameEachAndReadBack) {
  std::set<std::string> names;
  for (uint32_t index = 0; index < kSystemColorCount; ++index) {
    const OleColor color(0x80000000 | index);
    const std::string spelled = ColorSpelling(color);
    ASSERT_TRUE(spelled.starts_with("system:")) << spelled;
    EXPECT_TRUE(names.insert(LowerCased(spelled)).second) << spelled << " twice";
    EXPECT_EQ(ParseColorSpelling(spelled), color) << spelled;
  }
  EXPECT_EQ(ColorSpelling(OleColor(0x8000000F)), "system:ButtonFace");
  EXPECT_EQ(ColorSpelling(OleColor(0x80000008)), "system:WindowText");
}

TEST(PropertyValues, ColoursAreWrittenAsPeopleReadThem) {
  static const struct {
    uint32_t color;
    const char* spelled;
  } cases[] = {
      {0x000080FF, "#FF8000"},  // red in the low byte
      {0x00000000, "#000000"},
      {0x80000020, "0x80000020"},  // no system colour of that index
      {0x01000005, "0x01000005"},  // a palette form
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ColorSpelling(OleColor(c.color)), c.spelled);
    EXPECT_EQ(ParseColorSpelling(c.spelled), OleColor(c.color)) << c.spelled;
  }
}

TEST(PropertyValues, EnumerationsByNameOrNumber) {
  const typelib::EnumInfo& style = *typelib::FindEnum("sfStyle");
  EXPECT_EQ(ParseEnumSpelling(style, "sfsPicture"), 2);
  EXPECT_EQ(ParseEnumSpelling(style, "-5"), -5);
  EXPECT_EQ(ParseEnumSpelling(style, "picture"), std::nullopt);
  EXPECT_EQ(EnumMemberName(style, 3), "sfsTransparent");
  EXPECT_EQ(EnumMemberName(style, 9), std::nullopt);
}

}  // namespace
}  // namespace sf::app
