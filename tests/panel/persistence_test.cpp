// Persistence: the starting values of a new panel, the 25 keys it writes
// and reads, their defaults and conversions, and what a load notifies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/panel/panel_fixture.h"
#include "tests/support/variant_case.h"

namespace sf::test {
namespace {

// The keys in the order the panel handles them.
const std::vector<std::string> kKeys = {
    "Alignment",         "AlignmentCushion",    "Appearance",        "AutoSize",
    "BackColor",         "BevelIntensity",      "BevelWidth",        "BorderColor",
    "Caption",           "CaptionStyle",        "Enabled",           "Font",
    "ForeColor",         "GradientAngle",       "GradientBlendMode", "GradientColor1",
    "GradientColor2",    "GradientRepetitions", "GradientType",      "MouseIcon",
    "MousePointer",      "OLEDropMode",         "Picture",           "Style",
    "UseClassicBorders",
};

// The values of the table's defaults, as the panel's gets report them (the
// font and the pictures aside).
struct Expected {
  const char* property;
  Variant value;
};
// The 21 rows are the 25 keys less Caption, Font, MouseIcon and Picture. Caption has no single
// starting value: a new instance takes its display name, while a load from an empty bag gives an
// empty text. A key added to the panel needs a row here as well as a place in kKeys.
const Expected kDefaults[] = {
    {"Alignment", int32_t{7}},
    {"AlignmentCushion", int32_t{3}},
    {"Appearance", int32_t{5}},
    {"AutoSize", int32_t{0}},
    {"BackColor", OleColor{0x8000000F}},
    {"BevelIntensity", int32_t{20}},
    {"BevelWidth", int32_t{3}},
    {"BorderColor", OleColor{0x8000000F}},
    {"CaptionStyle", int32_t{0}},
    {"Enabled", VARIANT_TRUE},
    {"ForeColor", OleColor{0x80000012}},
    {"GradientAngle", 0.0},
    {"GradientBlendMode", int32_t{0}},
    {"GradientColor1", OleColor{0x8000000F}},
    {"GradientColor2", OleColor{0x8000000F}},
    {"GradientRepetitions", 1.0},
    {"GradientType", int32_t{0}},
    {"MousePointer", int16_t{0}},
    {"OLEDropMode", int16_t{0}},
    {"Style", int32_t{0}},
    {"UseClassicBorders", VARIANT_FALSE},
};

class PersistenceTest : public PanelTest {
 protected:
  // Keeps the order in which the bag lists its entries, so comparing the result with kKeys checks
  // the sequence of writes as well as the set of names.
  std::vector<std::string> WrittenKeys(const runtime::PropertyBag& bag) const {
    std::vector<std::string> keys;
    for (const auto& e : bag.Entries()) keys.push_back(e.name);
    return keys;
  }

  // Shared by the new and the loaded instance, which must agree on these values although they get
  // them by different paths. The caller has to place a panel first and check the caption and font
  // itself. EXPECT rather than ASSERT lets one run report every property that differs.
  void ExpectDefaults() {
    for (const Expected& e : kDefaults) EXPECT_EQ(Get(e.property), e.value) << e.property;
    EXPECT_FALSE(Get("Picture").ToObject());
    EXPECT_FALSE(Get("MouseIcon").ToObject());
  }
};

TEST_F(PersistenceTest, NewInstanceHoldsTheDefaultsAndItsDisplayName) {
  PlaceNew("Sheenframe3");
  ExpectDefaults();
  EXPECT_EQ(Get("Caption").ToString(), "Sheenframe3");
  // The ambient font: MS Sans Serif 8.25, a font of its own.
  EXPECT_EQ(Get("FontName").ToString(), "MS Sans Serif");
  EXPECT_EQ(Get("FontSize"), Variant(8.25f));
  // The two must be different objects: with a shared one, a change to the form's font would also
  // show in the panel.
  EXPECT_NE(Get("Font").ToObject().get(), form->Font().get());
  // 1230 x 510 twips.
  EXPECT_EQ(Surface().get_Width(), 1230);
  EXPECT_EQ(Surface().get_Height(), 510);
}

// Differs from a new instance in the caption alone: the display name is not used when a load finds
// no Caption entry.
TEST_F(PersistenceTest, BagWithoutKeysGivesTheTableDefaultsAndAnEmptyCaption) {
  runtime::PropertyBag bag;
  PlaceLoaded(bag);
  ExpectDefaults();
  EXPECT_EQ(Get("Caption").ToString(), "");
  EXPECT_EQ(Get("FontName").ToString(), "MS Sans Serif");
}

// Each put below uses a value other than the default, for instance Alignment 1 against 7, because
// Save leaves out a value that equals its default and the key would then be absent. Caption and
// Font need no put, since even an untouched new instance writes them.
TEST_F(PersistenceTest, WritesEveryKeyInOrderWithItsType) {
  PlaceNew();
  Put("Alignment", int32_t{1});
  Put("AlignmentCushion", int32_t{4});
  Put("Appearance", int32_t{6});
  Put("AutoSize", int32_t{1});
  Put("BackColor", int32_t{0x0000FF});
  Put("BevelIntensity", int32_t{25});
  Put("BevelWidth", int32_t{2});
  Put("BorderColor", int32_t{0x112233});
  Put("CaptionStyle", int32_t{5});
  Put("Enabled", false);
  Put("ForeColor", int32_t{0x00FF00});
  Put("GradientAngle", 30.5);
  Put("GradientBlendMode", int32_t{1});
  Put("GradientColor1", int32_t{0xFF0000});
  Put("GradientColor2", int32_t{0x00FFFF});
  Put("GradientRepetitions", 2.5);
  Put("GradientType", int32_t{2});
  PutRef("MouseIcon", host::LoadLogoIcon());
  Put("MousePointer", int16_t{99});
  Put("OLEDropMode", int16_t{1});
  PutRef("Picture", host::LoadLogoIcon());
  Put("Style", int32_t{sfsPicture});
  Put("UseClassicBorders", true);
  runtime::PropertyBag bag;
  form->Save(*site, bag);
  EXPECT_EQ(WrittenKeys(bag), kKeys);

  // A sample of 12 keys that covers the six stored types. MousePointer and OLEDropMode must come
  // out as Integer while the enumerations such as Alignment are Long, so a change of width in the
  // writer fails here.
  static const struct {
    const char* key;
    VarType type;
  } types[] = {
      {"Alignment", VarType::Long},
      {"BackColor", VarType::Long},
      {"Caption", VarType::String},
      {"Enabled", VarType::Boolean},
      {"Font", VarType::Object},
      {"GradientAngle", VarType::Double},
      {"GradientRepetitions", VarType::Double},
      {"MouseIcon", VarType::Object},
      {"MousePointer", VarType::Integer},
      {"OLEDropMode", VarType::Integer},
      {"Picture", VarType::Object},
      {"UseClassicBorders", VarType::Boolean},
  };
  for (const auto& t : types) EXPECT_EQ(bag.ReadProperty(t.key).Type(), t.type) << t.key;
}

// Starts from a load because a put would refuse some of these values: CaptionStyle stops at 5 and
// GradientRepetitions at 45, yet a load accepts 9 and 100 unchanged. Saving must then write them
// as they are, without pulling them into range.
TEST_F(PersistenceTest, SavingAndLoadingKeepsAll25Values) {
  runtime::PropertyBag original;
  // Out-of-range values that only a load can bring in.
  original.Store("GradientRepetitions", 100.0);
  original.Store("CaptionStyle", int32_t{9});
  original.Store("Style", int32_t{7});
  original.Store("Alignment", int32_t{12});
  original.Store("Appearance", int32_t{-2});
  original.Store("AlignmentCushion", int32_t{6});
  original.Store("AutoSize", int32_t{2});
  original.Store("BackColor", int32_t{0x00336699});
  original.Store("BevelIntensity", int32_t{-7});
  original.Store("BevelWidth", int32_t{9});
  original.Store("BorderColor", OleColor{0x80000010});
  original.Store("Caption", "Saved &caption");
  original.Store("Enabled", false);
  original.Store("ForeColor", int32_t{0x00FFFFFF});
  original.Store("GradientAngle", -725.25);
  original.Store("GradientBlendMode", int32_t{1});
  original.Store("GradientColor1", int32_t{0x000000FF});
  original.Store("GradientColor2", OleColor{0x80000005});
  original.Store("GradientType", int32_t{1});
  original.Store("MousePointer", int16_t{3});
  original.Store("OLEDropMode", int16_t{1});
  original.Store("UseClassicBorders", true);
  const Ref<Picture> picture = host::LoadLogoIcon();
  original.Store("Picture", Variant(picture));
  PlaceLoaded(original);
  // Reads whichever panel is placed at the time of the call, so the same lambda serves the first
  // instance and the second. The three object keys are left out, which leaves 22 values; the
  // picture is compared by identity at the end.
  const auto snapshot = [&] {
    std::vector<Variant> values;
    for (const std::string& key : kKeys)
      if (key != "Font" && key != "Picture" && key != "MouseIcon") values.push_back(Get(key));
    return values;
  };
  const std::vector<Variant> loaded = snapshot();
  // Without these direct checks, a load that replaced the odd values in the same way both times
  // would still give two equal snapshots.
  EXPECT_EQ(Get("GradientRepetitions"), Variant(100.0));
  EXPECT_EQ(Get("CaptionStyle"), Variant(int32_t{9}));
  EXPECT_EQ(Get("Style"), Variant(int32_t{7}));

  runtime::PropertyBag saved;
  form->Save(*site, saved);
  form->Remove(*site);
  // The new name and rectangle differ from the first placement on purpose: the caption must come
  // back as the saved text and not as the new display name.
  PlaceLoaded(saved, Rect{0, 0, 50, 40}, "Sheenframe2");
  EXPECT_EQ(snapshot(), loaded);
  // The bag carries the picture as an object reference, so the second instance ends up with the
  // very object stored at the start, not a copy.
  EXPECT_EQ(Get("Picture").ToObject().get(), picture.get());
}

TEST_F(PersistenceTest, FractionalValuesRoundHalvesToEven) {
  // Each row: the property, the value stored, the value read.
  static const test::VariantCase<Variant> cases[] = {
      {"Alignment", 2.5, int32_t{2}},    {"Alignment", 3.5, int32_t{4}},
      {"BevelWidth", -1.5, int32_t{-2}}, {"AlignmentCushion", "4.5", int32_t{4}},
      {"MousePointer", 2.5, int16_t{2}}, {"CaptionStyle", Currency{35000}, int32_t{4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " = " + c.given.Describe());
    runtime::PropertyBag bag;
    bag.Store(c.name, c.given);
    PlaceLoaded(bag);
    EXPECT_EQ(Get(c.name), c.expected);
    form->Remove(*site);
  }
}

// Enabled comes before MouseIcon, as in the key order. MouseIcon is notified although the bag has
// no such entry, while the stored Caption and Style load without a notification.
TEST_F(PersistenceTest, LoadingNotifiesOnlyEnabledAndMouseIcon) {
  runtime::PropertyBag bag;
  bag.Store("Enabled", false);
  bag.Store("Caption", "x");
  bag.Store("Style", int32_t{1});
  PlaceLoaded(bag);
  EXPECT_EQ(Changed(), (std::vector<std::string>{"Enabled", "MouseIcon"}));
  EXPECT_FALSE(Surface().get_Enabled());
}

// One bad entry must not end the load: Caption is handled after Alignment and BevelWidth, both
// unreadable here, and still arrives.
TEST_F(PersistenceTest, UnreadableEntriesKeepWhatTheTargetHad) {
  runtime::PropertyBag bag;
  bag.Store("Font", "Arial");                            // not a font object
  bag.Store("Alignment", "centre");                      // not a number
  bag.Store("BevelWidth", 1e12);                         // beyond a long
  bag.Store("Picture", Variant(MakeRef<FontObject>()));  // not a picture
  bag.Store("MousePointer", int16_t{50});                // refused by the surface
  bag.Store("Caption", "kept");
  PlaceLoaded(bag);
  // A freshly loaded instance's members start at 0, not at the table's
  // defaults; the draw area's font stays the one it had.
  EXPECT_EQ(Get("Alignment"), Variant(int32_t{0}));
  // 1e12 is far above 2147483647, the largest long, so the conversion fails and the member keeps
  // its 0. The default would be 3, which shows that a failed read does not fall back to the table.
  EXPECT_EQ(Get("BevelWidth"), Variant(int32_t{0}));
  EXPECT_EQ(Get("FontName").ToString(), "MS Sans Serif");
  EXPECT_FALSE(Get("Picture").ToObject());
  EXPECT_EQ(Get("MousePointer"), Variant(int16_t{0}));
  EXPECT_EQ(Get("Caption").ToString(), "kept");
}

TEST_F(PersistenceTest, FontEntryBecomesTheDrawAreasFont) {
  runtime::PropertyBag bag;
  const Ref<FontObject> font = MakeRef<FontObject>();
  font->put_Name("DejaVu Serif");
  font->put_Bold(VARIANT_TRUE);
  bag.Store("Font", Variant(font));
  PlaceLoaded(bag);
  EXPECT_EQ(Get("FontName").ToString(), "DejaVu Serif");
  EXPECT_EQ(Get("FontBold"), Variant(VARIANT_TRUE));
}

TEST_F(PersistenceTest, WriteChangesNothingAndDoesNotRepaint) {
  PlaceNew();
  Put("Style", int32_t{sfsGradient});
  // The Style put has already notified, and that entry would make the later check for an empty
  // list fail.
  site->ClearChangedProperties();
  std::vector<Variant> before;
  before.reserve(std::size(kKeys));
  for (const std::string& key : kKeys) before.push_back(Get(key));
  // Taken by value, so the counts stay as they were while the panel's own counters could move on.
  const PanelStatistics stats = panel->Statistics();
  const int presents = Surface().PresentCount();
  runtime::PropertyBag bag;
  form->Save(*site, bag);
  // Saving twice into one bag also shows that the first save leaves nothing behind that alters the
  // second.
  form->Save(*site, bag);
  std::vector<Variant> after;
  after.reserve(std::size(kKeys));
  for (const std::string& key : kKeys) after.push_back(Get(key));
  EXPECT_EQ(after, before);
  EXPECT_TRUE(Changed().empty());
  EXPECT_EQ(panel->Statistics().RedrawAll, stats.RedrawAll);
  EXPECT_EQ(panel->Statistics().RedrawFrame, stats.RedrawFrame);
  EXPECT_EQ(Surface().PresentCount(), presents);
}

TEST_F(PersistenceTest, DisplayNameCaptionSurvivesAndAnEmptyCaptionIsTheDefault) {
  PlaceNew("Sheenframe7");
  runtime::PropertyBag bag;
  form->Save(*site, bag);
  // The display name differs from the empty default, so it is written like a caption set by the
  // user, and the later load under the name "Other" does not replace it.
  EXPECT_EQ(bag.ReadProperty("Caption"), Variant("Sheenframe7"));
  form->Remove(*site);
  PlaceLoaded(bag, Rect{0, 0, 40, 20}, "Other");
  EXPECT_EQ(Get("Caption").ToString(), "Sheenframe7");

  Put("Caption", "");
  runtime::PropertyBag empty;
  form->Save(*site, empty);
  // An empty caption equals the default and leaves no entry. The load must read the missing key as
  // empty text; falling back to the display name would bring up "Third" and lose the user's
  // choice.
  EXPECT_FALSE(empty.Contains("Caption"));
  form->Remove(*site);
  PlaceLoaded(empty, Rect{0, 0, 40, 20}, "Third");
  EXPECT_EQ(Get("Caption").ToString(), "");
}

TEST_F(PersistenceTest, NewInstanceWritesOnlyItsCaptionAndFont) {
  PlaceNew();
  runtime::PropertyBag bag;
  form->Save(*site, bag);
  // Every other value equals its default and is left out.
  EXPECT_EQ(WrittenKeys(bag), (std::vector<std::string>{"Caption", "Font"}));
}

}  // namespace
}  // namespace sf::test
