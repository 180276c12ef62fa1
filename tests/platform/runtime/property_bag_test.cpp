#include "platform/runtime/property_bag.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/base/text_compare.h"
#include "platform/ole/picture.h"
#include "platform/runtime/data_object.h"
#include "tests/platform/runtime/runtime_fixtures.h"
#include "tests/support/variant_case.h"

namespace sf::runtime {
namespace {

TEST(PropertyBag, TypedValuesComeBackWithTheirTypes) {
  // Each row: the property, the value written, the type it reads back with.
  static const test::VariantCase<VarType> cases[] = {
      {"Alignment", Variant(int32_t{7}), VarType::Long},
      {"MousePointer", Variant(int16_t{11}), VarType::Integer},
      {"GradientAngle", Variant(45.5), VarType::Double},
      {"FontSize", Variant(9.75f), VarType::Single},
      {"Caption", Variant("Sheenframe1"), VarType::String},
      {"Enabled", Variant(false), VarType::Boolean},
      {"BackColor", Variant(OleColor{0x8000000F}), VarType::Long},
  };
  PropertyBag bag;
  // All rows are written before the first is read, so a write that disturbed another entry would
  // show here too.
  for (const auto& c : cases) bag.WriteProperty(c.name, c.given);
  for (const auto& c : cases) {
    const Variant v = bag.ReadProperty(c.name, Variant());
    // A wider type could hold the same number, so the type gets a check apart from the value.
    EXPECT_EQ(v.Type(), c.expected) << c.name << ": got " << v.Describe();
    EXPECT_EQ(v, c.given) << c.name << ": expected " << c.given.Describe() << ", got " << v.Describe();
  }
}

TEST(PropertyBag, ValueEqualToTheDefaultIsLeftOutAndReadsBackAsTheDefault) {
  PropertyBag bag;
  bag.WriteProperty("Alignment", int32_t{7}, int32_t{7});
  bag.WriteProperty("Caption", "", "");
  bag.WriteProperty("Style", int32_t{2}, int32_t{0});
  EXPECT_FALSE(bag.Contains("Alignment"));
  EXPECT_FALSE(bag.Contains("Caption"));
  // Only Style is stored, since its 2 differs from the default of 0.
  ASSERT_EQ(bag.Size(), 1u);
  EXPECT_EQ(bag.ReadProperty("Alignment", int32_t{7}), Variant(int32_t{7}));
  EXPECT_EQ(bag.ReadProperty("Caption", ""), Variant(""));
  EXPECT_EQ(bag.ReadProperty("Style", int32_t{0}), Variant(int32_t{2}));
}

TEST(PropertyBag, DefaultsCompareByNumericValueAcrossTypes) {
  // True counts as -1 and so equals the Long -1. Nothing is rounded or parsed to force a match:
  // 7.5 against 7 and "7" against 7 are both stored, and strings compare with case.
  static const struct {
    Variant value;
    Variant defaultValue;
    bool leftOut;
  } cases[] = {
      {Variant(int16_t{7}), Variant(int32_t{7}), true}, {Variant(7.0), Variant(int32_t{7}), true},
      {Variant(true), Variant(int32_t{-1}), true},      {Variant(1.5f), Variant(1.5), true},
      {Variant(7.5), Variant(int32_t{7}), false},       {Variant("7"), Variant(int32_t{7}), false},
      {Variant("abc"), Variant("ABC"), false},          {Variant(), Variant(), true},
  };
  for (const auto& c : cases) {
    // A new bag for each row, since all rows write the same name and an entry must not carry over.
    PropertyBag bag;
    bag.WriteProperty("Key", c.value, c.defaultValue);
    EXPECT_EQ(!bag.Contains("Key"), c.leftOut) << c.value.Describe() << " against " << c.defaultValue.Describe();
  }
}

TEST(PropertyBag, WritingTheDefaultRemovesAnEarlierValue) {
  PropertyBag bag;
  bag.WriteProperty("Style", int32_t{3}, int32_t{0});
  // Skipping the write is not enough here: the 3 stored before would stay and be read back in
  // place of the default 0.
  bag.WriteProperty("Style", int32_t{0}, int32_t{0});
  EXPECT_FALSE(bag.Contains("Style"));
  EXPECT_EQ(bag.ReadProperty("Style", int32_t{0}), Variant(int32_t{0}));
}

TEST(PropertyBag, NamesMatchWithoutCaseAndKeepTheirFirstPlace) {
  PropertyBag bag;
  bag.WriteProperty("Alignment", int32_t{1});
  bag.WriteProperty("Caption", "x");
  // Differs from the first name in case only, so it replaces the value in place: entry 0 keeps the
  // spelling "Alignment" and now holds 2, and Caption stays second.
  bag.WriteProperty("ALIGNMENT", int32_t{2});
  ASSERT_EQ(bag.Size(), 2u);
  EXPECT_EQ(bag.Entries()[0].name, "Alignment");
  EXPECT_EQ(bag.Entries()[0].value, Variant(int32_t{2}));
  EXPECT_EQ(bag.Entries()[1].name, "Caption");
  EXPECT_EQ(bag.ReadProperty("caption"), Variant("x"));
}

TEST(PropertyBag, AbsentKeyGivesTheDefaultOrEmpty) {
  const PropertyBag bag;
  EXPECT_EQ(bag.ReadProperty("Missing", 12.5), Variant(12.5));
  EXPECT_TRUE(bag.ReadProperty("Missing").IsEmpty());
}

TEST(PropertyBag, FontIsSavedAsItWasWritten) {
  PropertyBag bag;
  const Ref<FontObject> font = MakeRef<FontObject>();
  font->put_Name("Arial");
  bag.WriteProperty("Font", font);
  // Changed after the write, to show that the bag does not follow the live font: what is read back
  // is still not bold.
  font->put_Bold(VARIANT_TRUE);

  const Ref<FontObject> first = bag.ReadProperty("Font").ToObjectOf<FontObject>();
  const Ref<FontObject> second = bag.ReadProperty("Font").ToObjectOf<FontObject>();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first.get(), font.get());
  // Two reads give two separate fonts, which is why setting the size of first leaves second at the
  // default size.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(first->get_Name(), "Arial");
  EXPECT_FALSE(IsTrue(first->get_Bold()));
  first->put_Size(Currency::FromUnits(20));
  EXPECT_EQ(second->get_Size(), FontObject().get_Size());
}

TEST(PropertyBag, PicturesAndNothingAreKeptByReference) {
  PropertyBag bag;
  const Ref<Picture> picture = LoadPicture();
  bag.WriteProperty("Picture", picture, nullptr);
  bag.WriteProperty("MouseIcon", nullptr, nullptr);
  EXPECT_EQ(bag.ReadProperty("Picture").ToObject().get(), picture.get());
  EXPECT_FALSE(bag.Contains("MouseIcon"));
  // No default is passed, so the null object is stored as a value and replaces the picture.
  // Contains tells this entry from an absent one.
  bag.WriteProperty("Picture", nullptr);
  EXPECT_TRUE(bag.Contains("Picture"));
  EXPECT_FALSE(bag.ReadProperty("Picture").ToObject());
}

TEST(PropertyBag, ObjectsThatCannotBeSavedRaise330) {
  PropertyBag bag;
  const Ref<DataObject> data = MakeRef<DataObject>();
  EXPECT_EQ(test::ErrorOf([&] { bag.WriteProperty("Data", data); }), kErrIllegalParameter);
  EXPECT_EQ(test::ErrorOf([&] { bag.WriteProperty("Data", Variant::Null()); }), kErrIllegalParameter);
  // A refused write must not leave a half-made entry under its name.
  EXPECT_EQ(bag.Size(), 0u);
}

// A container that keeps the values itself answers the reads the bag
// cannot; the bag's own entries come first, and a font read from the
// source is a copy too.
TEST(PropertyBag, ReadsTheBagCannotAnswerGoToItsSource) {
  const Ref<FontObject> font = MakeRef<FontObject>();
  font->put_Name("Arial");
  std::vector<std::string> asked;
  PropertyBag bag;
  bag.SetSource([&](std::string_view name) -> std::optional<Variant> {
    asked.emplace_back(name);
    if (SameNoCase(name, "Caption")) return Variant("from the container");
    if (SameNoCase(name, "Font")) return Variant(font);
    return std::nullopt;
  });
  bag.Store("Style", Variant(int32_t{2}));
  EXPECT_EQ(bag.ReadProperty("Style", int32_t{0}), Variant(int32_t{2}));
  EXPECT_EQ(bag.ReadProperty("Caption", ""), Variant("from the container"));
  EXPECT_EQ(bag.ReadProperty("Missing", 12.5), Variant(12.5));
  const Ref<FontObject> read = bag.ReadProperty("Font").ToObjectOf<FontObject>();
  ASSERT_TRUE(read);
  EXPECT_NE(read.get(), font.get());
  EXPECT_EQ(read->get_Name(), "Arial");
  EXPECT_EQ(asked, (std::vector<std::string>{"Caption", "Missing", "Font"}));
}

}  // namespace
}  // namespace sf::runtime
