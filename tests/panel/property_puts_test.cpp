// The property puts of the panel, driven by name through dispatch: refused
// values and their silence, accepted edge values, the notification under
// each property's own name, and the repaint each put chooses, counted.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "tests/panel/panel_fixture.h"

namespace sf::test {
namespace {

// Every ordered comparison with NaN is false, so a range check written as "below 1 or above 45"
// would let it pass. Its row among the refused values guards against that.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// What a put did: the repaint counters it moved.
struct Work {
  // Full repaints. In the repaint table a row that draws the gradient also has a full repaint, so
  // {1, 0, 1} is the mark of a gradient rendered anew and {1, 0, 0} that of a full repaint without
  // one.
  int all = 0;
  int frame = 0;
  int draws = 0;
  // Compares all three counters, so a test that expects one repaint also fails on an extra one of
  // another kind.
  friend bool operator==(const Work&, const Work&) = default;
};

// GoogleTest finds this overload through the namespace of Work and uses it to print the counters
// by name in a failed comparison.
void PrintTo(const Work& w, std::ostream* os) {
  *os << "{RedrawAll " << w.all << ", RedrawFrame " << w.frame << ", Draw " << w.draws << "}";
}

class PropertyPutTest : public PanelTest {
 protected:
  // The argument must be a copy taken before the put, from the same panel; a reference to live
  // counters would be compared with itself and give zero. Placing another panel calls for a new
  // copy.
  Work Since(const PanelStatistics& before) const {
    const PanelStatistics& now = panel->Statistics();
    return {now.RedrawAll - before.RedrawAll, now.RedrawFrame - before.RedrawFrame,
            now.GradientDraws - before.GradientDraws};
  }
};

// ---------------------------------------------------------------------------
// Refusals
// ---------------------------------------------------------------------------

TEST_F(PropertyPutTest, RefusedValuesChangeNothingAndStaySilent) {
  // The rows lie just outside the accepted ranges: AlignmentCushion from 0, CaptionStyle 0 to 5,
  // GradientType 0 to 2, GradientRepetitions 1 to 45 and GradientBlendMode 0 or 1. The limit on
  // repetitions applies to the fraction too, so 45.5 and 0.5 are refused.
  static const struct {
    const char* property;
    Variant value;
  } cases[] = {
      {"AlignmentCushion", int32_t{-1}},  {"CaptionStyle", int32_t{6}},      {"CaptionStyle", int32_t{-1}},
      {"GradientType", int32_t{3}},       {"GradientType", int32_t{-1}},     {"GradientRepetitions", 45.5},
      {"GradientRepetitions", 46.0},      {"GradientRepetitions", 255.0},    {"GradientRepetitions", 0.5},
      {"GradientRepetitions", 0.0},       {"GradientRepetitions", kNaN},     {"GradientRepetitions", -1.0},
      {"GradientBlendMode", int32_t{-1}}, {"GradientBlendMode", int32_t{2}},
  };
  PlaceNew();
  // All rows run on one panel without a reset. That works because a refused put leaves value,
  // notifications and counters alone, so a row that breaks the rule may make later rows fail too.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " = " + c.value.Describe());
    const Variant before = Get(c.property);
    const PanelStatistics stats = panel->Statistics();
    Put(c.property, c.value);
    EXPECT_EQ(Get(c.property), before);
    // Calling front() on an empty list would be undefined, but the message is evaluated only when
    // the assertion fails, and then the list has an entry.
    EXPECT_TRUE(Changed().empty()) << "notified " << Changed().front();
    EXPECT_EQ(Since(stats), Work{});
  }
}

TEST_F(PropertyPutTest, EdgeValuesAreAccepted) {
  // Two groups: the ends of the checked ranges, such as 45.0 for GradientRepetitions, and
  // properties whose puts take values well outside the usual ones, such as Alignment -3 and 100 or
  // Style 7. Adding a range check to the second group would break these rows.
  static const struct {
    const char* property;
    Variant value;
  } cases[] = {
      {"AlignmentCushion", int32_t{0}},  {"CaptionStyle", int32_t{5}},
      {"CaptionStyle", int32_t{0}},      {"GradientType", int32_t{2}},
      {"GradientType", int32_t{0}},      {"GradientRepetitions", 45.0},
      {"GradientRepetitions", 1.0},      {"GradientRepetitions", 44.5},
      {"GradientBlendMode", int32_t{1}}, {"GradientBlendMode", int32_t{0}},
      {"Alignment", int32_t{-3}},        {"Alignment", int32_t{100}},
      {"Appearance", int32_t{-1}},       {"Style", int32_t{7}},
      {"AutoSize", int32_t{9}},          {"BevelWidth", int32_t{-4}},
      {"BevelIntensity", int32_t{-20}},
  };
  PlaceNew();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.property) + " = " + c.value.Describe());
    site->ClearChangedProperties();
    Put(c.property, c.value);
    // Comparing as doubles lets integer and floating-point rows share one check. 44.5 must come
    // back as 44.5, which shows that repetitions are not rounded.
    EXPECT_EQ(Get(c.property).ToDouble(), c.value.ToDouble());
    EXPECT_EQ(Changed(), std::vector<std::string>{c.property});
  }
}

// No put returns early for an unchanged value: it notifies and repaints.
TEST_F(PropertyPutTest, PuttingTheSameValueStillNotifiesAndRepaints) {
  PlaceNew();
  // Taken after PlaceNew, so the repaints of placing the panel do not count. Two equal puts then
  // give two notifications and two frame repaints; neither is merged with the other.
  const PanelStatistics stats = panel->Statistics();
  Put("Caption", Get("Caption"));
  Put("Caption", Get("Caption"));
  EXPECT_EQ(Changed(), (std::vector<std::string>{"Caption", "Caption"}));
  EXPECT_EQ(Since(stats), (Work{0, 2, 0}));
}

// ---------------------------------------------------------------------------
// Repaint choices
// ---------------------------------------------------------------------------

TEST_F(PropertyPutTest, EachPutChoosesItsRepaint) {
  // Angle and gradient colours repaint only in the rows with the gradient style, whereas blend
  // mode, repetitions and type repaint everything under the other styles tested as well. BackColor
  // skips the repaint for styles 1 and 7. Bevel intensity and width repaint for the raised and
  // inset appearances 6 and 7, but not for the etched 5.
  static const struct {
    const char* name;
    // Style, appearance and classic describe the state before the measured put. As the row names
    // show, styles 0 to 3 are standard, gradient, picture and transparent; 7 is outside that set.
    int32_t style;
    int32_t appearance;
    bool classic;
    const char* property;
    Variant value;
    // Expected counts in the order full repaints, frame repaints, gradient draws.
    Work work;
  } cases[] = {
      {"alignment", 0, 5, false, "Alignment", int32_t{0}, {0, 1, 0}},
      {"cushion", 0, 5, false, "AlignmentCushion", int32_t{0}, {0, 1, 0}},
      {"appearance", 0, 5, false, "Appearance", int32_t{3}, {0, 1, 0}},
      {"autosize_runs_the_resize_handler", 0, 5, false, "AutoSize", int32_t{0}, {1, 0, 0}},
      {"backcolor_standard", 0, 5, false, "BackColor", int32_t{0x0000FF}, {0, 1, 0}},
      {"backcolor_picture", 2, 5, false, "BackColor", int32_t{0x0000FF}, {0, 1, 0}},
      {"backcolor_transparent", 3, 5, false, "BackColor", int32_t{0x0000FF}, {0, 1, 0}},
      {"backcolor_gradient", 1, 5, false, "BackColor", int32_t{0x0000FF}, {0, 0, 0}},
      {"backcolor_style_7", 7, 5, false, "BackColor", int32_t{0x0000FF}, {0, 0, 0}},
      {"bevel_intensity_etched", 0, 5, false, "BevelIntensity", int32_t{30}, {0, 0, 0}},
      {"bevel_intensity_bevel_raised", 0, 6, false, "BevelIntensity", int32_t{30}, {0, 1, 0}},
      {"bevel_intensity_bevel_inset", 0, 7, false, "BevelIntensity", int32_t{30}, {0, 1, 0}},
      {"bevel_width_etched", 0, 5, false, "BevelWidth", int32_t{2}, {0, 0, 0}},
      {"bevel_width_bevel_raised", 0, 6, false, "BevelWidth", int32_t{2}, {0, 1, 0}},
      {"border_color_blended", 1, 5, false, "BorderColor", int32_t{0xC0C0C0}, {0, 0, 0}},
      {"border_color_classic", 1, 5, true, "BorderColor", int32_t{0xC0C0C0}, {0, 1, 0}},
      {"caption", 0, 5, false, "Caption", "Text", {0, 1, 0}},
      {"caption_style", 0, 5, false, "CaptionStyle", int32_t{5}, {0, 1, 0}},
      {"enabled", 0, 5, false, "Enabled", false, {0, 0, 0}},
      {"font_bold", 0, 5, false, "FontBold", true, {0, 1, 0}},
      {"font_italic", 0, 5, false, "FontItalic", true, {0, 1, 0}},
      {"font_name", 0, 5, false, "FontName", "DejaVu Sans", {0, 1, 0}},
      {"font_size", 0, 5, false, "FontSize", 12.0f, {0, 1, 0}},
      {"font_strikethrough", 0, 5, false, "FontStrikethrough", true, {0, 1, 0}},
      {"font_underline", 0, 5, false, "FontUnderline", true, {0, 1, 0}},
      {"fore_color", 0, 5, false, "ForeColor", int32_t{0x00FF00}, {0, 1, 0}},
      {"angle_standard", 0, 5, false, "GradientAngle", 45.0, {0, 0, 0}},
      {"angle_gradient", 1, 5, false, "GradientAngle", 45.0, {1, 0, 1}},
      {"color1_standard", 0, 5, false, "GradientColor1", int32_t{0xFF0000}, {0, 0, 0}},
      {"color1_gradient", 1, 5, false, "GradientColor1", int32_t{0xFF0000}, {1, 0, 1}},
      {"color2_picture", 2, 5, false, "GradientColor2", int32_t{0xFF0000}, {0, 0, 0}},
      {"color2_gradient", 1, 5, false, "GradientColor2", int32_t{0xFF0000}, {1, 0, 1}},
      {"blend_mode_standard", 0, 5, false, "GradientBlendMode", int32_t{1}, {1, 0, 0}},
      {"blend_mode_gradient", 1, 5, false, "GradientBlendMode", int32_t{1}, {1, 0, 1}},
      {"repetitions_standard", 0, 5, false, "GradientRepetitions", 3.0, {1, 0, 0}},
      {"repetitions_gradient", 1, 5, false, "GradientRepetitions", 3.0, {1, 0, 1}},
      {"type_transparent", 3, 5, false, "GradientType", int32_t{1}, {1, 0, 0}},
      {"type_gradient", 1, 5, false, "GradientType", int32_t{2}, {1, 0, 1}},
      {"mouse_pointer", 0, 5, false, "MousePointer", int16_t{2}, {0, 0, 0}},
      {"ole_drop_mode", 0, 5, false, "OLEDropMode", int16_t{1}, {0, 0, 0}},
      {"style_gradient", 0, 5, false, "Style", int32_t{1}, {1, 0, 1}},
      {"style_standard", 1, 5, false, "Style", int32_t{0}, {1, 0, 0}},
      {"use_classic_borders", 0, 5, false, "UseClassicBorders", true, {0, 1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new panel for each row keeps one row's put from changing the state the next one relies on,
    // which is why the loop ends with Remove.
    PlaceNew();
    Put("Style", c.style);
    Put("Appearance", c.appearance);
    Put("UseClassicBorders", c.classic);
    site->ClearChangedProperties();
    // The three setup puts repaint and notify themselves, so the list is cleared and the counters
    // copied only after them. In "angle_gradient", setting style 1 already draws a gradient; the
    // difference {1, 0, 1} belongs to the angle alone.
    const PanelStatistics stats = panel->Statistics();
    Put(c.property, c.value);
    EXPECT_EQ(Since(stats), c.work);
    EXPECT_EQ(Changed(), std::vector<std::string>{c.property});
    form->Remove(*site);
  }
}

TEST_F(PropertyPutTest, PicturePutRepaintsOnlyUnderThePictureStyle) {
  PlaceNew();
  const Ref<Picture> picture = CreateMetafilePicture(PICTYPE_METAFILE);
  PanelStatistics stats = panel->Statistics();
  PutRef("Picture", picture);
  // A new panel has the standard style, which does not show the picture: the put stores and
  // notifies, and no painter touches the metafile, so no error arises.
  EXPECT_EQ(Since(stats), Work{});
  EXPECT_EQ(Get("Picture").ToObject().get(), picture.get());
  EXPECT_EQ(Changed(), std::vector<std::string>{"Picture"});

  // Under the Picture style the same put repaints the frame, and the
  // metafile that no painter can draw comes back as the put's error.
  PutRef("Picture", nullptr);
  Put("Style", int32_t{sfsPicture});
  // Copied again because the Style put has just caused a full repaint that must not count towards
  // the picture.
  stats = panel->Statistics();
  // The error comes out of the repaint, after the picture has been stored. A caller that sees this
  // put fail must therefore not assume the old picture is still in place.
  EXPECT_EQ(ErrorOf([&] { PutRef("Picture", picture); }), kErrInvalidPicture);
  EXPECT_EQ(Since(stats), (Work{0, 1, 0}));
  // What was stored stays stored.
  EXPECT_EQ(Get("Picture").ToObject().get(), picture.get());
}

TEST_F(PropertyPutTest, FontAndMouseIconPutsByReference) {
  PlaceNew();
  const Ref<FontObject> font = MakeRef<FontObject>();
  PanelStatistics stats = panel->Statistics();
  PutRef("Font", font);
  // Comparing addresses shows that the panel holds the caller's object itself and not a copy of
  // it.
  EXPECT_EQ(Get("Font").ToObject().get(), font.get());
  EXPECT_EQ(Since(stats), (Work{0, 1, 0}));

  const Ref<Picture> icon = host::LoadLogoIcon();
  stats = panel->Statistics();
  PutRef("MouseIcon", icon);
  EXPECT_EQ(Get("MouseIcon").ToObject().get(), icon.get());
  EXPECT_EQ(Since(stats), Work{});
  // Nothing was cleared in between, so the list holds both notifications in the order of the puts.
  EXPECT_EQ(Changed(), (std::vector<std::string>{"Font", "MouseIcon"}));
}

// ---------------------------------------------------------------------------
// Border colours and the gradient picture
// ---------------------------------------------------------------------------

TEST_F(PropertyPutTest, BorderColorRecomputesTheSetWithoutRepaintingBlendedBorders) {
  PlaceNew();
  Put("BorderColor", int32_t{0x102030});
  Put("Style", int32_t{sfsGradient});
  // The expected colours fit fixed steps per channel of -0x50, -0xA0, +0x30 and +0x60, held within
  // 0 and 0xFF. From 0x102030 both dark colours fall to 0, and the light ones are 0x405060 and
  // 0x708090. ASSERT stops here because the rest relies on this starting set.
  ASSERT_EQ(panel->BorderColors(), (BorderColorSet{Rgb{0}, Rgb{0}, Rgb{0x405060}, Rgb{0x708090}}));
  const PanelStatistics stats = panel->Statistics();
  Put("BorderColor", int32_t{0xC0C0C0});
  EXPECT_EQ(Since(stats), Work{});
  // The same steps from 0xC0: 0x70, 0x20, 0xF0, and 0x120 cut to 0xFF. The set is already new
  // although nothing was repainted, so the next repaint finds the right colours.
  const BorderColorSet expected{Rgb{0x707070}, Rgb{0x202020}, Rgb{0xF0F0F0}, Rgb{0xFFFFFF}};
  EXPECT_EQ(panel->BorderColors(), expected);
}

TEST_F(PropertyPutTest, BorderColorsComeFromTheSystemUnderTheStandardStyle) {
  PlaceNew();
  Put("BorderColor", int32_t{0x102030});
  const BorderColorSet system{GetSysColor(COLOR_BTNSHADOW), GetSysColor(COLOR_3DDKSHADOW), GetSysColor(COLOR_3DLIGHT),
                              GetSysColor(COLOR_BTNHIGHLIGHT)};
  // The BorderColor put just above must not reach the set while the standard style is on; the four
  // entries stay the system's shadow, dark shadow, light and highlight colours.
  EXPECT_EQ(panel->BorderColors(), system);
  // Style 7 takes the same source as the Standard style.
  Put("Style", int32_t{7});
  EXPECT_EQ(panel->BorderColors(), system);
  // A full repaint under another style derives them from BorderColor again.
  Put("Style", int32_t{sfsPicture});
  // The value put under the standard style was kept all along, and the full repaint caused by the
  // Style put turns it into the blended set.
  EXPECT_EQ(panel->BorderColors(), (BorderColorSet{Rgb{0}, Rgb{0}, Rgb{0x405060}, Rgb{0x708090}}));
}

TEST_F(PropertyPutTest, RefreshRendersTheGradientAgainAndReplacesItsPicture) {
  PlaceNew();
  Put("Style", int32_t{sfsGradient});
  // Holding a reference keeps the first picture alive. Otherwise its memory could be reused for
  // the new one, and the comparison of addresses below would prove nothing.
  const Ref<Picture> first = panel->GradientPicture();
  ASSERT_TRUE(first);
  const PanelStatistics stats = panel->Statistics();
  Call("Refresh");
  EXPECT_EQ(Since(stats), (Work{1, 0, 1}));
  EXPECT_TRUE(panel->GradientPicture());
  EXPECT_NE(panel->GradientPicture().get(), first.get());
}

TEST_F(PropertyPutTest, LeavingTheGradientStyleKeepsTheGradientPicture) {
  PlaceNew();
  Put("Style", int32_t{sfsGradient});
  const Ref<Picture> gradient = panel->GradientPicture();
  Put("Style", int32_t{sfsStandard});
  // Switching to the standard style does not release the rendered picture, but it is no cache
  // either: going back to the gradient style draws again and puts a new object in its place.
  EXPECT_EQ(panel->GradientPicture().get(), gradient.get());
  const PanelStatistics stats = panel->Statistics();
  Put("Style", int32_t{sfsGradient});
  EXPECT_EQ(Since(stats), (Work{1, 0, 1}));
  EXPECT_NE(panel->GradientPicture().get(), gradient.get());
}

// ---------------------------------------------------------------------------
// Font attributes
// ---------------------------------------------------------------------------

TEST_F(PropertyPutTest, FontAttributesLiveInTheDrawAreasFontObject) {
  PlaceNew();
  // Held across all the puts so that the later reads go straight to this object, bypassing the
  // panel. They show that an attribute put changes the existing font and does not swap in another.
  const Ref<DispatchObject> font = Get("Font").ToObject();
  Put("FontBold", true);
  EXPECT_EQ(Changed(), std::vector<std::string>{"FontBold"});
  EXPECT_EQ(Get("Font").ToObject().get(), font.get());
  EXPECT_EQ(GetProperty(font.get(), "Bold"), Variant(VARIANT_TRUE));
  EXPECT_EQ(Get("FontBold"), Variant(VARIANT_TRUE));

  Put("FontItalic", true);
  Put("FontUnderline", true);
  Put("FontName", "DejaVu Serif");
  EXPECT_EQ(GetProperty(font.get(), "Italic"), Variant(VARIANT_TRUE));
  EXPECT_EQ(GetProperty(font.get(), "Underline"), Variant(VARIANT_TRUE));
  EXPECT_EQ(GetProperty(font.get(), "Name").ToString(), "DejaVu Serif");
  EXPECT_EQ(Get("FontName").ToString(), "DejaVu Serif");
  EXPECT_EQ(Changed(), (std::vector<std::string>{"FontBold", "FontItalic", "FontUnderline", "FontName"}));
}

TEST_F(PropertyPutTest, FontSizeGoesThroughCurrencyToSingle) {
  // Currency keeps four decimal places, so 10.123456 comes back as 10.1235, while 9.75 and 8.25
  // fit exactly and are unchanged.
  static const struct {
    float put;
    float get;
  } cases[] = {{12.0f, 12.0f}, {9.75f, 9.75f}, {8.25f, 8.25f}, {10.123456f, 10.1235f}};
  PlaceNew();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.put);
    Put("FontSize", c.put);
    EXPECT_EQ(Get("FontSize"), Variant(c.get));
  }
}

TEST_F(PropertyPutTest, FontStrikethroughFollowsTheFontObject) {
  PlaceNew();
  EXPECT_EQ(Get("FontStrikethrough"), Variant(VARIANT_FALSE));
  Put("FontStrikethrough", true);
  EXPECT_EQ(Get("FontStrikethrough"), Variant(VARIANT_TRUE));

  const Ref<FontObject> struck = MakeRef<FontObject>();
  struck->put_Strikethrough(VARIANT_TRUE);
  // Clears the attribute on the old font first, so the TRUE read after the swap can only come from
  // the new object.
  Put("FontStrikethrough", false);
  PutRef("Font", struck);
  EXPECT_EQ(Get("FontStrikethrough"), Variant(VARIANT_TRUE));
  // The font is held by reference: a later change of the caller's object
  // shows through the attribute.
  struck->put_Strikethrough(VARIANT_FALSE);
  EXPECT_EQ(Get("FontStrikethrough"), Variant(VARIANT_FALSE));
}

TEST_F(PropertyPutTest, FontAttributePutTheFontRefusesIsAnError) {
  PlaceNew();
  // The error reaches the caller and, unlike the picture put that fails while painting, no change
  // is notified.
  EXPECT_EQ(ErrorOf([&] { Put("FontName", ""); }), kErrInvalidPropertyValue);
  EXPECT_TRUE(Changed().empty());
}

// ---------------------------------------------------------------------------
// Read-only members and the surface's own properties
// ---------------------------------------------------------------------------

TEST_F(PropertyPutTest, HandlesAreTheSurfaces) {
  PlaceNew();
  // Both sides are narrowed to 32 bits, since the property is read as a long.
  EXPECT_EQ(Get("hWnd").ToLong(), static_cast<int32_t>(Surface().hWnd().value));
  EXPECT_EQ(Get("hDc").ToLong(), static_cast<int32_t>(Surface().hDC().value));
  EXPECT_NE(ErrorOf([&] { Put("hWnd", int32_t{5}); }), 0);
}

TEST_F(PropertyPutTest, SurfacePropertiesPassThrough) {
  PlaceNew();
  Put("Enabled", false);
  Put("MousePointer", int16_t{11});
  Put("OLEDropMode", int16_t{1});
  // Reads the surface directly, past the panel, to show that the put values arrived there; the Get
  // below then checks the way back.
  EXPECT_FALSE(Surface().get_Enabled());
  EXPECT_EQ(Surface().get_MousePointer(), 11);
  EXPECT_EQ(Surface().get_OLEDropMode(), 1);
  EXPECT_EQ(Get("Enabled"), Variant(VARIANT_FALSE));
  // The run time refuses a pointer it does not know; the panel passes the
  // error on and notifies nothing.
  site->ClearChangedProperties();
  EXPECT_EQ(ErrorOf([&] { Put("MousePointer", int16_t{50}); }), kErrInvalidPropertyValue);
  EXPECT_TRUE(Changed().empty());
}

}  // namespace
}  // namespace sf::test
