/*
 * Drives a UserControl through a RecordingControl, which holds it as its surface and logs the
 * notifications it raises. The tests change the surface and compare the log, its size or its
 * pixels with what should follow. Width and Height are in twips, 15 to the pixel, while SetExtent
 * and the control's constructor take pixels. Resize is raised inside the call that changes the
 * size, so a hook can set the size again and nest; separate tests pin that order, its limit and
 * what an error leaves behind. The last test counts live GDI objects around a form and its
 * controls.
 */
#include "platform/runtime/user_control.h"

#include <gtest/gtest.h>

#include "platform/ole/late_bound.h"
#include "platform/runtime/container_form.h"
#include "platform/runtime/picture_box.h"
#include "tests/platform/runtime/runtime_fixtures.h"
#include "tests/support/pixel_assert.h"

namespace sf::runtime {
namespace {

using test::Joined;
using test::RecordingControl;

TEST(UserControl, StartsWithTheRunTimeDefaults) {
  const Ref<RecordingControl> control = MakeRef<RecordingControl>(40, 30);
  const UserControl& uc = control->surface;
  EXPECT_TRUE(IsWindow(uc.hWnd()));
  // GetDC has to hand out the same DC that hDC reports, so code drawing through either one reaches
  // the same image.
  EXPECT_EQ(uc.hDC(), GetDC(uc.hWnd()));
  EXPECT_EQ(uc.get_ScaleMode(), vbTwips);
  // 40 pixels at 15 twips each are 600, and 30 pixels are 450.
  EXPECT_EQ(uc.get_ScaleWidth(), 600.0f);
  EXPECT_EQ(uc.get_ScaleHeight(), 450.0f);
  EXPECT_EQ(uc.get_Width(), 600.0f);
  EXPECT_TRUE(uc.get_Enabled());
  EXPECT_EQ(uc.get_MousePointer(), 0);
  EXPECT_FALSE(uc.get_MouseIcon());
  EXPECT_EQ(uc.get_OLEDropMode(), vbOLEDropNone);
  EXPECT_EQ(uc.get_BackStyle(), vbOpaque);
  EXPECT_FALSE(uc.get_MaskPicture());
  EXPECT_FALSE(uc.Parent());
  EXPECT_EQ(uc.ContainedControls()->get_Count(), 0);
  EXPECT_EQ(uc.Ambient()->get_DisplayName(), "");
  EXPECT_TRUE(uc.Ambient()->UserMode());
  // The last pixel of a 40 x 30 surface, so the background reaches the far corner.
  EXPECT_TRUE(test::PixelIs(uc.hDC(), 39, 29, GetSysColor(COLOR_BTNFACE)));
  // Neither creating the surface nor reading its properties may raise a notification.
  EXPECT_TRUE(control->log.empty()) << Joined(control->log);
}

TEST(UserControl, SizePutsResizeTheWindowAndRaiseResize) {
  const Ref<RecordingControl> control = MakeRef<RecordingControl>(40, 30);
  UserControl& uc = control->surface;
  // 510 / 15 is 34 pixels and 1230 / 15 is 82. Each put changes the size by itself, hence two
  // Resize entries.
  uc.put_Height(510);
  uc.put_Width(1230);
  EXPECT_EQ(uc.PixelWidth(), 82);
  EXPECT_EQ(uc.PixelHeight(), 34);
  EXPECT_EQ(uc.get_ScaleWidth(), 1230.0f);
  EXPECT_EQ(uc.get_Height(), 510.0f);
  EXPECT_EQ(uc.ScaleX(uc.get_ScaleWidth(), uc.get_ScaleMode(), vbPixels), 82.0f);
  EXPECT_EQ(Joined(control->log), "Resize, Resize");
  // Sizes that round to the same pixels change nothing and raise nothing.
  uc.put_Width(1236);
  // 1236 / 15 is 82.4, which rounds to the 82 pixels already there.
  EXPECT_EQ(Joined(control->log), "Resize, Resize");
  // A negative and a far too large size are refused, and the width is still 82 afterwards.
  EXPECT_EQ(test::ErrorOf([&] { uc.put_Width(-30); }), kErrInvalidPropertyValue);
  EXPECT_EQ(test::ErrorOf([&] { uc.put_Height(1e9f); }), kErrInvalidPropertyValue);
  EXPECT_EQ(uc.PixelWidth(), 82);
}

TEST(UserControl, ResizeIsDeliveredReentrantly) {
  const Ref<RecordingControl> control = MakeRef<RecordingControl>(40, 30);
  UserControl& uc = control->surface;
  int depth = 0;
  control->onResize = [&] {
    // Keeps the depth of this call, as depth itself has gone on to 2 by the time the outer call
    // logs "out 1".
    const int level = ++depth;
    control->log.push_back("in " + std::to_string(level) + " at " + std::to_string(uc.PixelWidth()));
    // The first Resize sets the width again, as an auto-sizing control does.
    if (level == 1) uc.put_Width(1440);
    control->log.push_back("out " + std::to_string(level));
  };
  uc.put_Width(300);
  // 300 twips are 20 pixels and 1440 are 96. The second Resize stands between "in 1" and "out 1",
  // so it is delivered at once inside put_Width and not held back until the first handler returns.
  EXPECT_EQ(Joined(control->log), "Resize, in 1 at 20, Resize, in 2 at 96, out 2, out 1");
  EXPECT_EQ(uc.PixelWidth(), 96);
}

TEST(UserControl, EndlessResizeStopsAtTheNestingLimit) {
  const Ref<RecordingControl> control = MakeRef<RecordingControl>(40, 30);
  UserControl& uc = control->surface;
  int calls = 0;
  control->onResize = [&] {
    ++calls;
    // 15 twips are one whole pixel, so the size really changes on each call and only the nesting
    // limit can end the chain.
    uc.put_Width(uc.get_Width() + 15);
  };
  uc.put_Width(15);
  // The Resize raised by the outermost put_Width counts towards the limit too.
  EXPECT_EQ(calls, UserControl::kMaxResizeNesting);
}

TEST(UserControl, AnErrorInResizeLeavesNoNestingBehind) {
  const Ref<RecordingControl> control = MakeRef<RecordingControl>(40, 30);
  UserControl& uc = control->surface;
  control->onResize = [] { throw AutomationError(kErrInvalidPicture); };
  // Goes two rounds past the limit. If a throw left the nesting count raised, Resize would no
  // longer be raised in the last rounds and no error would be seen. The widths are 1, 2, 3 pixels
  // and so on, so that each round changes the size.
  for (int i = 1; i <= UserControl::kMaxResizeNesting + 2; ++i)
    EXPECT_EQ(test::ErrorOf([&] { uc.put_Width(15.0f * i); }), kErrInvalidPicture) << i;
}

TEST(UserControl, SetExtentAlwaysRaisesOneResize) {
  const Ref<RecordingControl> control = MakeRef<RecordingControl>(40, 30);
  // The size is already 40 x 30, yet Resize is raised, unlike a put_Width that leaves the pixels
  // as they are.
  control->surface.SetExtent(40, 30);
  control->surface.SetExtent(50, 20);
  EXPECT_EQ(Joined(control->log), "Resize, Resize");
  EXPECT_EQ(control->surface.PixelWidth(), 50);
}

TEST(UserControl, GrowingShowsBackColorAndKeepsTheDrawing) {
  const Ref<RecordingControl> control = MakeRef<RecordingControl>(4, 4);
  UserControl& uc = control->surface;
  uc.put_BackColor(OleColor(Rgb{0x00FF00}));
  SetPixelV(uc.hDC(), 1, 1, Rgb{0x0000FF});
  // Growing from 4 x 4 to 8 x 6 adds columns 4 to 7 and rows 4 and 5. The checks look at the old
  // red mark, then at one pixel in the new columns and one in the new rows.
  uc.SetExtent(8, 6);
  EXPECT_TRUE(test::PixelIs(uc.hDC(), 1, 1, Rgb{0x0000FF}));
  EXPECT_TRUE(test::PixelIs(uc.hDC(), 7, 0, Rgb{0x00FF00}));
  EXPECT_TRUE(test::PixelIs(uc.hDC(), 0, 5, Rgb{0x00FF00}));
}

TEST(UserControl, RefreshCountsPresentations) {
  const Ref<RecordingControl> control = MakeRef<RecordingControl>();
  control->surface.Refresh();
  control->surface.Refresh();
  // Exactly one for each Refresh, so creating the control does not count as a presentation.
  EXPECT_EQ(control->surface.PresentCount(), 2);
}

TEST(UserControl, PropertyChangedReachesItsObservers) {
  const Ref<RecordingControl> control = MakeRef<RecordingControl>();
  // Names are kept as strings, since a string_view need not stay valid after the observer returns.
  std::vector<std::string> heard;
  const uint32_t cookie =
      control->surface.AddPropertyChangedObserver([&](std::string_view name) { heard.emplace_back(name); });
  control->surface.PropertyChanged("Caption");
  control->surface.RemovePropertyChangedObserver(cookie);
  control->surface.PropertyChanged("Style");
  EXPECT_EQ(Joined(heard), "Caption");
}

TEST(UserControl, EnumeratedPropertiesRefuseValuesOutsideTheirSets) {
  const Ref<RecordingControl> control = MakeRef<RecordingControl>();
  UserControl& uc = control->surface;
  static const struct {
    const char* name;
    void (UserControl::*put)(int16_t);
    int16_t (UserControl::*get)() const;
    int16_t accepted;
    int16_t refused;
  } cases[] = {
      {"MousePointer", &UserControl::put_MousePointer, &UserControl::get_MousePointer, 11, 16},
      {"MousePointer custom", &UserControl::put_MousePointer, &UserControl::get_MousePointer, vbCustom, -1},
      {"OLEDropMode", &UserControl::put_OLEDropMode, &UserControl::get_OLEDropMode, vbOLEDropManual, 2},
      {"BackStyle", &UserControl::put_BackStyle, &UserControl::get_BackStyle, vbTransparent, 2},
  };
  for (const auto& c : cases) {
    (uc.*c.put)(c.accepted);
    // The accepted value is set first, so the getter can show that a refused value raised the
    // error without changing the property.
    EXPECT_EQ(test::ErrorOf([&] { (uc.*c.put)(c.refused); }), kErrInvalidPropertyValue) << c.name;
    EXPECT_EQ((uc.*c.get)(), c.accepted) << c.name;
  }
  // A high byte of 0x40 is neither that of a plain colour, 0x00, nor that of a system colour,
  // 0x80. The system colour set next must come back as written, not resolved to an RGB value.
  EXPECT_EQ(test::ErrorOf([&] { uc.put_MaskColor(OleColor{0x40000000}); }), kErrInvalidPropertyValue);
  uc.put_MaskColor(OleColor{0x80000005});
  EXPECT_EQ(uc.get_MaskColor(), OleColor{0x80000005});
}

TEST(UserControl, EverythingItMadeGoesWithIt) {
  const GdiObjectCounts before = GdiLiveObjectCounts();
  // Works with differences, so objects that were alive before the test do not matter.
  const auto grown = [&](ObjectKind kind) { return GdiLiveObjectCount(kind) - before[static_cast<size_t>(kind)]; };
  {
    // The references live in this block only, so the form, the controls and the image are released
    // before the counts are compared again.
    const Ref<ContainerForm> form = ContainerForm::Create(50, 50);
    const Ref<RecordingControl> control = MakeRef<RecordingControl>();
    const Ref<PictureBox> box = MakeRef<PictureBox>(control->surface.hWnd(), 150.0f, 150.0f);
    form->PlaceNew(control, "Panel1", Point{0, 0});
    // Three windows (form, surface, box), each with its DC and image.
    EXPECT_EQ(grown(ObjectKind::Window), 3);
    EXPECT_EQ(grown(ObjectKind::DC), 3);
    EXPECT_EQ(grown(ObjectKind::Bitmap), 3);
    EXPECT_EQ(grown(ObjectKind::Font), 1);  // the box's font, realised
    // The image has a bitmap of its own beside the one the box draws on, and it has to be gone at
    // the end as well.
    const Ref<Picture> image = box->get_Image();
    EXPECT_EQ(grown(ObjectKind::Bitmap), 4);
  }
  EXPECT_EQ(GdiLiveObjectCounts(), before);
}

}  // namespace
}  // namespace sf::runtime
