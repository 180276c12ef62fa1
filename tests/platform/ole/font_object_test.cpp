// The font object: its dispatch members and their conversions (Size as
// Currency), refused values, change notifications, clones, and the GDI
// font it realises, which must follow every change and never leak.
#include "platform/ole/font_object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/gdi/objects.h"
#include "platform/ole/late_bound.h"
#include "tests/support/error_number.h"
#include "tests/support/variant_case.h"

namespace sf {
namespace {

using test::ErrorOf;

// Tests the font object by name through the late-bound helpers and directly through its setters. A
// put converts and checks the value, stores it, drops the realised GDI font and tells the
// observers, and the tests look at each of these steps. Live GDI fonts are counted before and
// after, so a handle left behind shows up as a difference.
TEST(FontObject, StartsAsTheStandardAmbientFont) {
  const Ref<FontObject> f = MakeRef<FontObject>();
  EXPECT_EQ(GetProperty(f.get(), "Name"), Variant("MS Sans Serif"));
  EXPECT_EQ(GetProperty(f.get(), "Size"), Variant(Currency{82500}));
  EXPECT_EQ(GetProperty(f.get(), "Bold"), Variant(false));
  EXPECT_EQ(GetProperty(f.get(), "Weight"), Variant(int16_t{400}));
  EXPECT_EQ(GetProperty(f.get(), "Charset"), Variant(int16_t{0}));
  const LOGFONTA lf = f->LogFont();
  // 8.25 points at 96 pixels per inch are 8.25 * 96 / 72 = 11 pixels; the minus sign asks GDI for
  // character height and not cell height.
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, 400);
  EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
}

TEST(FontObject, PutsConvertTheirValues) {
  // Each row: the property, the value put, the value read back.
  static const test::VariantCase<Variant> cases[] = {
      {"Size", 8.25, Currency{82500}},      {"Size", 8.25f, Currency{82500}}, {"Size", "12", Currency{120000}},
      {"Size", 10.00005, Currency{100000}},  // four decimals, half to even
      {"Name", "Arial", "Arial"},           {"Bold", true, VARIANT_TRUE},     {"Bold", 1, VARIANT_TRUE},
      {"Italic", "True", VARIANT_TRUE},     {"Underline", -1, VARIANT_TRUE},  {"Strikethrough", true, VARIANT_TRUE},
      {"Weight", 700, int16_t{700}},        {"Charset", 2, int16_t{2}},
  };
  for (const auto& c : cases) {
    const Ref<FontObject> f = MakeRef<FontObject>();
    PutProperty(f.get(), c.name, c.given);
    EXPECT_EQ(GetProperty(f.get(), c.name), c.expected) << c.name << " = " << c.given.Describe();
  }
}

TEST(FontObject, BoldAndWeightAreOneValue) {
  // The rows on both sides of the limit fix it: 599 is not bold and 600 is.
  static const struct {
    int16_t weight;
    bool bold;
  } cases[] = {{0, false}, {400, false}, {599, false}, {600, true}, {700, true}, {1000, true}};
  FontObject f;
  for (const auto& c : cases) {
    f.put_Weight(c.weight);
    EXPECT_EQ(IsTrue(f.get_Bold()), c.bold) << c.weight;
  }
  // The weight is 1000 here, which already counts as bold, yet setting Bold still brings it to
  // 700. A finer weight does not survive a put of Bold.
  f.put_Bold(VARIANT_TRUE);
  EXPECT_EQ(f.get_Weight(), 700);
  f.put_Bold(VARIANT_FALSE);
  EXPECT_EQ(f.get_Weight(), 400);
}

TEST(FontObject, RefusedValuesChangeNothingAndNotifyNoOne) {
  // Each row: the property, the value put, the error raised.
  static const test::VariantCase<int32_t> cases[] = {
      {"Name", "", kErrInvalidPropertyValue},     {"Size", 0, kErrInvalidPropertyValue},
      {"Size", -8.25, kErrInvalidPropertyValue},  {"Size", 1e12, kErrOverflow},
      {"Weight", 1001, kErrInvalidPropertyValue}, {"Weight", -1, kErrInvalidPropertyValue},
      {"Charset", 256, kErrInvalidPropertyValue}, {"Size", "big", kErrTypeMismatch},
  };
  for (const auto& c : cases) {
    const Ref<FontObject> f = MakeRef<FontObject>();
    int told = 0;
    // Added after the object is made and before the put, so it counts only what the put itself
    // sends.
    f->AddObserver([&](std::string_view) { ++told; });
    EXPECT_EQ(ErrorOf([&] { PutProperty(f.get(), c.name, c.given); }), c.expected) << c.name;
    EXPECT_EQ(told, 0) << c.name;
    // Compares with a fresh font, so a put that stored its value before refusing it would be
    // caught.
    EXPECT_TRUE(f->SameAttributes(FontObject())) << c.name;
  }
}

TEST(FontObject, ObserversHearEachPutByName) {
  FontObject f;
  std::vector<std::string> heard;
  // The text is copied into a string, as the view need not outlive the call.
  const uint32_t cookie = f.AddObserver([&](std::string_view p) { heard.emplace_back(p); });
  f.put_Bold(VARIANT_TRUE);
  f.put_Size(Currency{120000});
  f.put_Name("Arial");
  f.put_Italic(VARIANT_FALSE);  // unchanged values notify too
  EXPECT_EQ(heard, (std::vector<std::string>{"Bold", "Size", "Name", "Italic"}));
  f.RemoveObserver(cookie);
  f.put_Underline(VARIANT_TRUE);
  EXPECT_EQ(heard.size(), 4u);
}

TEST(FontObject, ObserversMayComeAndGoWhileTold) {
  FontObject f;
  std::vector<std::string> heard;
  // Captured by reference and filled in only after the first observer is added, since the second
  // cookie does not exist until then.
  uint32_t second = 0;
  f.AddObserver([&](std::string_view) {
    heard.push_back("first");
    f.RemoveObserver(second);
    f.AddObserver([&](std::string_view) { heard.push_back("late"); });
  });
  second = f.AddObserver([&](std::string_view) { heard.push_back("second"); });
  f.put_Bold(VARIANT_TRUE);
  // The observer removed during the round is no longer called, and the one added during it has to
  // wait for the next change.
  EXPECT_EQ(heard, (std::vector<std::string>{"first"}));
}

TEST(FontObject, AnObserverMayReleaseTheLastReference) {
  Ref<FontObject> f = MakeRef<FontObject>();
  // The callback empties f in the middle of the call, so the call goes through a plain pointer.
  FontObject* raw = f.get();
  // Drops the last reference from inside the notification, so put_Bold must keep the object alive
  // until it has finished with its own members.
  raw->AddObserver([&](std::string_view) { f.reset(); });
  raw->put_Bold(VARIANT_TRUE);
  EXPECT_EQ(f, nullptr);
}

TEST(FontObject, CloneCopiesAttributesNotObservers) {
  FontObject f;
  f.put_Name("Courier New");
  f.put_Size(Currency{95000});
  f.put_Italic(VARIANT_TRUE);
  int told = 0;
  f.AddObserver([&](std::string_view) { ++told; });
  const Ref<FontObject> copy = f.Clone();
  EXPECT_TRUE(copy->SameAttributes(f));
  // Changing the copy must neither reach the original's observer nor its attributes.
  copy->put_Bold(VARIANT_TRUE);
  EXPECT_EQ(told, 0);
  EXPECT_FALSE(copy->SameAttributes(f));
  EXPECT_FALSE(IsTrue(f.get_Bold()));
}

TEST(FontObject, RealizesAGdiFontThatFollowsChanges) {
  // Other fonts may be alive already, so the test compares with this count and not with zero.
  const int before = GdiLiveObjectCount(ObjectKind::Font);
  {
    FontObject f;
    const HFONT first = f.Realize();
    EXPECT_EQ(f.Realize(), first) << "kept until a property changes";
    const gdi::Font* font = gdi::FindFont(first);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->height, -11);
    EXPECT_EQ(font->weight, 400);
    EXPECT_EQ(font->faceName, "MS Sans Serif");
    f.put_Bold(VARIANT_TRUE);
    // The old handle goes at the put itself, before a new font is asked for.
    EXPECT_EQ(GetObjectType(first), 0u) << "the old font is deleted";
    const HFONT bold = f.Realize();
    ASSERT_NE(gdi::FindFont(bold), nullptr);
    EXPECT_EQ(gdi::FindFont(bold)->weight, 700);
    f.put_Size(Currency{200000});
    f.put_Strikethrough(VARIANT_TRUE);
    // Two puts with no Realize between them lead to a single new font that has both changes.
    const gdi::Font* big = gdi::FindFont(f.Realize());
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(big->height, -27);  // 20 points at 96 pixels per inch: 26.67
    EXPECT_TRUE(big->strikeOut);
    EXPECT_EQ(GdiLiveObjectCount(ObjectKind::Font), before + 1);
  }
  EXPECT_EQ(GdiLiveObjectCount(ObjectKind::Font), before);
}

TEST(FontObject, AFontStillSelectedIsFreedOnceReleased) {
  const int before = GdiLiveObjectCount(ObjectKind::Font);
  const HDC dc = CreateCompatibleDC(HDC{});
  {
    FontObject f;
    // The picture box pattern: select the realised font, and on a change
    // select the new one in its place.
    const HGDIOBJ original = SelectObject(dc, f.Realize());
    // Runs inside the put and selects the new font, which releases the old one from the device
    // context so that it can go.
    f.AddObserver([&](std::string_view) { SelectObject(dc, f.Realize()); });
    f.put_Italic(VARIANT_TRUE);
    EXPECT_EQ(GdiLiveObjectCount(ObjectKind::Font), before + 1);
    EXPECT_TRUE(gdi::FindFont(f.Realize())->italic);
    // Takes the font out of the device context before f is destroyed at the end of the block.
    SelectObject(dc, original);
  }
  DeleteDC(dc);
  EXPECT_EQ(GdiLiveObjectCount(ObjectKind::Font), before);
}

TEST(FontObject, LongNamesAreCutForTheLogFont) {
  FontObject f;
  // 42 bytes in all. The face name field holds 32 with its closing zero, so 31 letters remain.
  f.put_Name(std::string(40, 'x') + "\xC3\xA9");  // ends in U+00E9
  const LOGFONTA lf = f.LogFont();
  EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'x'));
  f.put_Name("Caf\xC3\xA9");
  // The two UTF-8 bytes of the accented letter become one byte.
  EXPECT_STREQ(f.LogFont().lfFaceName, "Caf\xE9");  // Windows-1252
}

}  // namespace
}  // namespace sf
