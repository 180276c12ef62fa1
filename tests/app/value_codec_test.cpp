// The value codec: every kind read from every spelling people use, the one
// text each value is written as (and shown as), the round trips between
// them, the JSON of both, and the messages of what does not fit.
#include "app/forms/value_codec.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "platform/base/text_compare.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/font_object.h"
#include "platform/ole/picture.h"
#include "typelib/type_library.h"

namespace sf::app {
namespace {

using typelib::Vt;

ValueSpelling Of(Vt vt) { return {vt, nullptr}; }
ValueSpelling EnumOf(std::string_view name, Vt vt = Vt::Enum) { return SpellingOf({vt, name}); }
ValueSpelling BackStyle() {
  static const typelib::EnumMember members[] = {{"vbTransparent", 0}, {"vbOpaque", 1}};
  static const typelib::EnumInfo info{"BackStyle", "", members};
  return {Vt::I2, &info};
}

Ref<FontObject> Font(const char* name, double size, bool bold = false, bool italic = false) {
  Ref<FontObject> font = MakeRef<FontObject>();
  font->put_Name(name);
  font->put_Size(Variant(size).ToCurrency());
  font->put_Bold(ToVariantBool(bold));
  font->put_Italic(ToVariantBool(italic));
  return font;
}

bool SameValue(const Variant& a, const Variant& b) {
  if (a.Type() != b.Type()) return false;
  if (a.Type() == VarType::Double && std::isnan(a.ToDouble())) return std::isnan(b.ToDouble());
  if (a.IsObject()) return ShowValue(Of(Vt::Font), a) == ShowValue(Of(Vt::Font), b);
  return a == b;
}

TEST(ValueCodec, EveryKindIsReadFromEverySpellingPeopleUse) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  static const struct {
    ValueSpelling spelling;
    const char* text;
    Variant expected;
  } cases[] = {
      {Of(Vt::Bool), "True", Variant(true)},
      {Of(Vt::Bool), "false", Variant(false)},
      {Of(Vt::Bool), "-1", Variant(true)},
      {Of(Vt::Bool), "0", Variant(false)},
      {Of(Vt::I2), "-32768", Variant(int16_t{-32768})},
      {Of(Vt::I4), "2147483647", Variant(int32_t{2147483647})},
      {Of(Vt::R8), "-1.5e2", Variant(-150.0)},
      {Of(Vt::R8), "nan", Variant(nan)},
      {Of(Vt::R8), "-Inf", Variant(-inf)},
      {Of(Vt::R4), "8.25", Variant(8.25f)},
      {Of(Vt::Str), "", Variant("")},
      {Of(Vt::Str), " as it is ", Variant(" as it is ")},
      // Members by name, with or without the prefix, in any case, or any
      // number, which the property takes as it is.
      {EnumOf("sfStyle"), "sfsGradient", Variant(int32_t{1})},
      {EnumOf("sfStyle"), "Gradient", Variant(int32_t{1})},
      {EnumOf("sfStyle"), "gradient", Variant(int32_t{1})},
      {EnumOf("sfStyle"), "SFSTRANSPARENT", Variant(int32_t{3})},
      {EnumOf("sfStyle"), "7", Variant(int32_t{7})},
      {EnumOf("sfAppearance"), "3DRaised", Variant(int32_t{3})},
      {EnumOf("GradType"), "elliptical", Variant(int32_t{1})},
      {EnumOf("GradBlendMode"), "hsl", Variant(int32_t{1})},
      {EnumOf("MousePointerConstants"), "vbCustom", Variant(int32_t{99})},
      {EnumOf("MousePointerConstants"), "Hourglass", Variant(int32_t{11})},
      {BackStyle(), "transparent", Variant(int16_t{0})},
      // Colours in every spelling; the OLE_COLOR itself is blue-green-red.
      {Of(Vt::OleColor), "#FF8000", Variant(OleColor(0x000080FF))},
      {Of(Vt::OleColor), "#f80", Variant(OleColor(0x000088FF))},
      {Of(Vt::OleColor), "orange", Variant(OleColor(0x0000A5FF))},
      {Of(Vt::OleColor), "Gray", Variant(OleColor(0x00808080))},
      {Of(Vt::OleColor), "rgb(255, 128, 0)", Variant(OleColor(0x000080FF))},
      {Of(Vt::OleColor), "RGB(0,0,255)", Variant(OleColor(0x00FF0000))},
      {Of(Vt::OleColor), "system:ButtonFace", Variant(OleColor(0x8000000F))},
      {Of(Vt::OleColor), "System:windowtext", Variant(OleColor(0x80000008))},
      {Of(Vt::OleColor), "ButtonFace", Variant(OleColor(0x8000000F))},
      {Of(Vt::OleColor), "menubar", Variant(OleColor(0x8000001E))},
      {Of(Vt::OleColor), "0x000080FF", Variant(OleColor(0x000080FF))},
      {Of(Vt::OleColor), "0xff", Variant(OleColor(0x000000FF))},
      {Of(Vt::OleColor), "&H0080FF&", Variant(OleColor(0x000080FF))},
      {Of(Vt::OleColor), "&H8000000F", Variant(OleColor(0x8000000F))},
      {Of(Vt::Font), "Arial,12,bold,italic", Variant(Font("Arial", 12, true, true))},
      {Of(Vt::Font), "MS Sans Serif, 8.25", Variant(Font("MS Sans Serif", 8.25))},
      {Of(Vt::Picture), "Nothing", Variant(nullptr)},
  };
  for (const auto& c : cases) {
    const Variant v = ParseValue(c.spelling, c.text);
    EXPECT_TRUE(SameValue(v, c.expected)) << c.text << ": got " << v.Describe();
  }
  EXPECT_EQ(ParseValue(Of(Vt::Picture), "empty").ToObjectOf<Picture>()->Type(), PICTYPE_NONE);
}

TEST(ValueCodec, EachValueHasOneTextThatReadsBackAndIsShownWithItsNumber) {
  static const struct {
    ValueSpelling spelling;
    Variant value;
    const char* text;   // ValueText: the canonical spelling
    const char* shown;  // ShowValue: --get, --props and props
  } cases[] = {
      {EnumOf("sfAppearance"), Variant(int32_t{5}), "sfaEtched", "sfaEtched (5)"},
      {EnumOf("sfStyle"), Variant(int32_t{9}), "9", "9"},  // no member: the number
      {BackStyle(), Variant(int16_t{1}), "vbOpaque", "vbOpaque (1)"},
      {Of(Vt::OleColor), Variant(OleColor(0x000080FF)), "#FF8000", "#FF8000"},  // red in the low byte
      {Of(Vt::OleColor), Variant(OleColor(0x00000000)), "#000000", "#000000"},
      {Of(Vt::OleColor), Variant(OleColor(0x8000000F)), "system:ButtonFace", "system:ButtonFace"},
      {Of(Vt::OleColor), Variant(OleColor(0x80000020)), "0x80000020", "0x80000020"},  // no such system colour
      {Of(Vt::OleColor), Variant(OleColor(0x01000005)), "0x01000005", "0x01000005"},  // a palette form
      {Of(Vt::Bool), Variant(true), "True", "True"},
      {Of(Vt::I2), Variant(int16_t{-3}), "-3", "-3"},
      {Of(Vt::R8), Variant(0.1), "0.1", "0.1"},
      {Of(Vt::R8), Variant(std::numeric_limits<double>::infinity()), "Inf", "Inf"},
      {Of(Vt::R4), Variant(8.25f), "8.25", "8.25"},
      {Of(Vt::Str), Variant("Say \"hi\""), "Say \"hi\"", "\"Say \"\"hi\"\"\""},
      {Of(Vt::Font), Variant(Font("Arial", 12, true, true)), "Arial,12,bold,italic", "Arial,12,bold,italic"},
      {Of(Vt::Picture), Variant(nullptr), "Nothing", "Nothing"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValueText(c.spelling, c.value), c.text) << c.value.Describe();
    EXPECT_EQ(ShowValue(c.spelling, c.value), c.shown) << c.value.Describe();
    const Variant back = ParseValue(c.spelling, ValueText(c.spelling, c.value));
    EXPECT_TRUE(SameValue(back, c.value)) << c.text << ": read back as " << back.Describe();
  }
  // A picture has no text; it is shown by its kind and size.
  const Variant bitmap(Ref<DispatchObject>(CreatePictureFromBitmap(CreateBitmap(32, 20, 1, 32, nullptr), true)));
  EXPECT_THROW(ValueText(Of(Vt::Picture), bitmap), ValueError);
  EXPECT_EQ(ShowValue(Of(Vt::Picture), bitmap), "Picture(bitmap, 32x20)");
  EXPECT_EQ(ValueText(Of(Vt::Picture), Variant(LoadPicture())), "empty");
}

TEST(ValueCodec, WhatDoesNotFitSaysWhatItIsNotAndWhatItMayHaveMeant) {
  const std::string kColour =
      "a colour (#RRGGBB, #RGB, a CSS colour name, system:Name, rgb(R, G, B), or the OLE_COLOR as 0x00BBGGRR or "
      "&H00BBGGRR&)";
  const struct {
    ValueSpelling spelling;
    const char* text;
    std::string message;
  } cases[] = {
      {EnumOf("sfAppearance"), "sfaBevelInsett",
       "'sfaBevelInsett' is not an sfAppearance member (did you mean sfaBevelInset?)"},
      {EnumOf("GradType"), "eliptical", "'eliptical' is not a GradType member (did you mean gtElliptical?)"},
      {EnumOf("sfAutoSize"), "big",
       "'big' is not an sfAutoSize member (sfasNone, sfasPictureToControl, sfasControlToPicture) or a whole number"},
      {Of(Vt::OleColor), "system:ButonFace",
       "'system:ButonFace' is not " + kColour + " (did you mean system:ButtonFace?)"},
      {Of(Vt::OleColor), "oragne", "'oragne' is not " + kColour + " (did you mean orange?)"},
      {Of(Vt::OleColor), "#GG0000", "'#GG0000' is not " + kColour},
      {Of(Vt::OleColor), "rgb(256, 0, 0)", "'rgb(256, 0, 0)' is not " + kColour},
      {Of(Vt::OleColor), "0x123456789", "'0x123456789' is not " + kColour},
      {Of(Vt::Bool), "yes", "'yes' is not True or False (or -1 or 0)"},
      {Of(Vt::I2), "40000", "'40000' is not a whole number from -32768 to 32767"},
      {BackStyle(), "70000", "'70000' is not a whole number from -32768 to 32767"},
      {Of(Vt::R8), "ten", "'ten' is not a number (or NaN, Inf, -Inf)"},
      {Of(Vt::Font), "Arial",
       "'Arial' is not a font (Name,Size[,bold][,italic][,underline][,strikethrough], the size above 0)"},
      {Of(Vt::Picture), "", "'' is not a BMP or ICO file, empty or Nothing"},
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

TEST(ValueCodec, JsonCarriesTheTextOfMembersAndColoursAndJsonsOwnTypes) {
  static const struct {
    ValueSpelling spelling;
    Variant value;
    const char* json;
  } cases[] = {
      {EnumOf("sfStyle"), Variant(int32_t{1}), R"("sfsGradient")"},
      {EnumOf("sfStyle"), Variant(int32_t{7}), "7"},
      {Of(Vt::OleColor), Variant(OleColor(0x8000000F)), R"("system:ButtonFace")"},
      {Of(Vt::OleColor), Variant(OleColor(0x000080FF)), R"("#FF8000")"},
      {Of(Vt::Bool), Variant(false), "false"},
      {Of(Vt::I2), Variant(int16_t{3}), "3"},
      {Of(Vt::R8), Variant(2.5), "2.5"},
      {Of(Vt::R8), Variant(std::numeric_limits<double>::quiet_NaN()), R"("NaN")"},
      {Of(Vt::Str), Variant("x"), R"("x")"},
      {Of(Vt::Picture), Variant(nullptr), "null"},
  };
  for (const auto& c : cases) {
    const Json j = ValueJson(c.spelling, c.value);
    EXPECT_EQ(j.dump(), c.json) << c.value.Describe();
    const Variant back = ValueFromJson(c.spelling, j);
    EXPECT_EQ(ShowValue(c.spelling, back), ShowValue(c.spelling, c.value)) << c.json;
  }
  // A colour as a number: the typed form's Long, or its unsigned value.
  EXPECT_EQ(ValueFromJson(Of(Vt::OleColor), Json(-2147483633)).ToOleColor(), OleColor(0x8000000F));
  EXPECT_EQ(ValueFromJson(Of(Vt::OleColor), Json(2147483663u)).ToOleColor(), OleColor(0x8000000F));
  // A font as its object, with or without its "type".
  const Json font = ValueJson(Of(Vt::Font), Variant(Font("Arial", 10, true)));
  EXPECT_EQ(font["type"], "font");
  Json untyped = font;
  untyped.erase("type");
  EXPECT_EQ(ShowValue(Of(Vt::Font), ValueFromJson(Of(Vt::Font), untyped)), "Arial,10,bold");
  EXPECT_THROW(ValueFromJson(Of(Vt::I4), Json::array()), ValueError);
}

TEST(ValueCodec, EveryColourNameMeansOneColourAndReadsBack) {
  std::set<std::string> names;
  for (uint32_t index = 0; index < kSystemColorCount; ++index) {
    const OleColor color = OleColor::SystemColor(index);
    const std::string spelled = ColorSpelling(color);
    ASSERT_TRUE(spelled.starts_with(kSystemColorPrefix)) << spelled;
    EXPECT_TRUE(names.insert(LowerCased(spelled.substr(kSystemColorPrefix.size()))).second) << spelled << " twice";
    EXPECT_EQ(ParseColorSpelling(spelled), color) << spelled;
  }
  // No CSS name is a system colour's, so that a bare name is never in
  // doubt; each reads as CSS means it.
  for (const NamedColor& c : CssColors()) {
    EXPECT_TRUE(names.insert(std::string(c.name)).second) << c.name << " is two colours";
    const Rgb rgb = Rgb::FromChannels(c.rrggbb >> 16, c.rrggbb >> 8, c.rrggbb);
    EXPECT_EQ(ParseColorSpelling(c.name), OleColor(rgb)) << c.name;
  }
  EXPECT_EQ(names.size(), kSystemColorCount + 148);
}

TEST(ValueCodec, MembersWithoutTheirPrefixesAreStillOneMemberEach) {
  std::vector<const typelib::EnumInfo*> all;
  for (const typelib::EnumInfo& e : typelib::Library().enums) all.push_back(&e);
  for (const typelib::EnumInfo& e : typelib::Library().runTimeEnums) all.push_back(&e);
  for (const typelib::EnumInfo* e : all) {
    std::set<std::string> seen;
    for (const typelib::EnumMember& m : e->members) {
      EXPECT_FALSE(WithoutPrefix(m.name).empty()) << m.name;
      EXPECT_TRUE(seen.insert(LowerCased(WithoutPrefix(m.name))).second) << m.name;
      EXPECT_EQ(ParseEnumSpelling(*e, WithoutPrefix(m.name)), m.value) << m.name;
    }
  }
  EXPECT_EQ(EnumMemberName(*typelib::FindEnum("sfStyle"), 3), "sfsTransparent");
  EXPECT_EQ(EnumMemberName(*typelib::FindEnum("sfStyle"), 9), std::nullopt);
}

}  // namespace
}  // namespace sf::app
