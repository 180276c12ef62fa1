// The repaint pipeline as a host sees it: the Resize handler with its
// picture sizing and re-entry guard, the repaints it runs and the Resize
// events it raises, the Show handler, and the one block copy to the surface.
#include <gtest/gtest.h>

#include "tests/panel/panel_fixture.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {
namespace {

class RepaintPipelineTest : public PanelTest {
 protected:
  // A panel whose face shows nothing but its background.
  Sheenframe& PlaceBare() {
    PlaceNew();
    Put("Appearance", int32_t{sfaNone});
    Put("Caption", "");
    return *panel;
  }
  void ResizeTo(int width, int height) { site->SetBounds(Rect{10, 10, 10 + width, 10 + height}); }
  void ClearRecords() {
    events.clear();
    redrawAllAtEvent.clear();
    site->ClearChangedProperties();
  }
};

const auto kSolidBlue = [](int, int) { return Rgb{0xFF0000}; };

TEST_F(RepaintPipelineTest, PlacingANewInstanceRaisesResizeForEachSizeChangeBeforeTheFirstRepaint) {
  PlaceNew();
  // Height, then Width while initialising (no repaint), then the container's
  // extent after the first repaint.
  EXPECT_EQ(events, (std::vector<DISPID>{9, 9, 9}));
  EXPECT_EQ(redrawAllAtEvent, (std::vector<int>{0, 0, 2}));
  // InitProperties' repaint, the container's Resize, then Show's frame.
  EXPECT_EQ(panel->Statistics().RedrawAll, 2);
  EXPECT_EQ(panel->Statistics().RedrawFrame, 1);
  EXPECT_FALSE(panel->Initializing());
}

TEST_F(RepaintPipelineTest, ControlToPictureResizeRaisesOneResizeAndRepaintsOnce) {
  PlaceBare();
  Put("AutoSize", int32_t{sfasControlToPicture});
  // 96 pixels are 2540 HiMetric, 1440 twips.
  const Ref<Picture> picture = MakeBitmapPicture(96, 96, kSolidBlue);
  ASSERT_EQ(picture->get_Width(), 2540);
  PutRef("Picture", picture);
  Put("Style", int32_t{sfsPicture});
  // Neither the picture nor the style resizes the control.
  EXPECT_EQ(Surface().get_Width(), 1230);
  ClearRecords();
  const PanelStatistics stats = panel->Statistics();
  ResizeTo(50, 50);
  EXPECT_EQ(Surface().get_Width(), 1440);
  EXPECT_EQ(Surface().get_Height(), 1440);
  EXPECT_EQ(ResizeEvents(), 1);
  EXPECT_EQ(panel->Statistics().RedrawAll - stats.RedrawAll, 1);
  EXPECT_EQ(panel->Statistics().ResizeHandler - stats.ResizeHandler, 1);
  EXPECT_FALSE(panel->InAutoSize());
  // The draw area follows, and the picture fills the panel unstretched.
  EXPECT_TRUE(PixelIs(SurfaceDC(), 95, 95, Rgb{0xFF0000}));
}

TEST_F(RepaintPipelineTest, ControlToPictureWithoutAPictureKeepsTheHostsSize) {
  PlaceBare();
  Put("AutoSize", int32_t{sfasControlToPicture});
  Put("Style", int32_t{sfsPicture});
  ClearRecords();
  ResizeTo(50, 40);
  EXPECT_EQ(Surface().get_Width(), 750);
  EXPECT_EQ(Surface().get_Height(), 600);
  EXPECT_EQ(ResizeEvents(), 1);
}

TEST_F(RepaintPipelineTest, AutoSizePutRunsTheResizeHandlerWithoutASizeChange) {
  PlaceBare();
  ClearRecords();
  const PanelStatistics stats = panel->Statistics();
  Put("AutoSize", int32_t{sfasNone});
  EXPECT_EQ(ResizeEvents(), 1);
  EXPECT_EQ(panel->Statistics().RedrawAll - stats.RedrawAll, 1);
  EXPECT_EQ(Surface().get_Width(), 1230);
  EXPECT_EQ(Changed(), std::vector<std::string>{"AutoSize"});
}

TEST_F(RepaintPipelineTest, ResizingUnderTheGradientStyleRendersTheGradientAgain) {
  PlaceBare();
  Put("Style", int32_t{sfsGradient});
  const PanelStatistics stats = panel->Statistics();
  ResizeTo(120, 40);
  EXPECT_EQ(panel->Statistics().GradientDraws - stats.GradientDraws, 1);
  // A frame repaint without a resize reuses the kept gradient.
  const Ref<Picture> kept = panel->GradientPicture();
  Put("Caption", "x");
  EXPECT_EQ(panel->Statistics().GradientDraws - stats.GradientDraws, 1);
  EXPECT_EQ(panel->GradientPicture().get(), kept.get());
}

TEST_F(RepaintPipelineTest, PresentCopiesTheSurfacesInnerSizeInPixels) {
  PlaceNew();
  // 1230 twips at 15 twips per pixel: 82 columns, the last of them the
  // etched border's outer right edge (button face + 96), the one before it
  // the inner ring's (button face - 160).
  ASSERT_EQ(Surface().PixelWidth(), 82);
  EXPECT_TRUE(PixelIs(SurfaceDC(), 81, 17, Rgb{0xFFFFFF}));
  EXPECT_TRUE(PixelIs(SurfaceDC(), 80, 17, Rgb{0x202020}));
  EXPECT_TRUE(PixelIs(SurfaceDC(), 2, 2, Rgb{0xC0C0C0}));
  EXPECT_EQ(panel->PanelDrawArea().ScaleWidth(), 1230);
  EXPECT_EQ(panel->PanelDrawArea().ScaleHeight(), 510);
}

// The caption lies over the background and the border, in ForeColor
// (button text, black in the classic scheme), inside the border's rings.
TEST_F(RepaintPipelineTest, CaptionIsDrawnInsideTheBorder) {
  PlaceNew();
  const auto countText = [&] {
    int n = 0;
    for (int y = 0; y < 34; ++y)
      for (int x = 0; x < 82; ++x) n += GetPixel(SurfaceDC(), x, y) == Rgb{0x000000};
    return n;
  };
  const int withCaption = countText();
  EXPECT_GT(withCaption, 20);
  for (int x = 0; x < 82; ++x) {
    EXPECT_NE(GetPixel(SurfaceDC(), x, 0), Rgb{0x000000}) << x;
    EXPECT_NE(GetPixel(SurfaceDC(), x, 33), Rgb{0x000000}) << x;
  }
  Put("Caption", "");
  EXPECT_EQ(countText(), 0);
  Put("Caption", "Sheenframe1");
  EXPECT_EQ(countText(), withCaption);
  // A decoration adds its copies under the text.
  Put("CaptionStyle", int32_t{sfcInsetLight});
  EXPECT_EQ(countText(), withCaption);
  EXPECT_EQ(Get("ForeColor"), Variant(OleColor{0x80000012}));
}

TEST_F(RepaintPipelineTest, PainterErrorDuringResizeIsContainedAndLeavesNoGuardSet) {
  PlaceBare();
  Put("AutoSize", int32_t{sfasControlToPicture});
  // A metafile has a size but no painter can draw it.
  PutRef("Picture", CreateMetafilePicture(PICTYPE_METAFILE, 40, 20));
  EXPECT_EQ(ErrorOf([&] { Put("Style", int32_t{sfsPicture}); }), kErrInvalidPicture);
  ClearRecords();
  ResizeTo(70, 70);
  ASSERT_TRUE(panel->LastHandlerError().has_value());
  EXPECT_EQ(panel->LastHandlerError()->Number(), kErrInvalidPicture);
  // The container kept it too, for its host to report.
  ASSERT_TRUE(site->LastError().has_value());
  EXPECT_EQ(site->LastError()->Number(), kErrInvalidPicture);
  EXPECT_FALSE(panel->InAutoSize());
  EXPECT_EQ(Surface().PixelWidth(), 40);
  EXPECT_EQ(Surface().PixelHeight(), 20);
  // The error ended the handler before its event.
  EXPECT_EQ(ResizeEvents(), 0);

  // The next resize is handled in full: the guard was not left set.
  PutRef("Picture", MakeBitmapPicture(24, 16, kSolidBlue));
  ClearRecords();
  ResizeTo(70, 70);
  EXPECT_EQ(Surface().PixelWidth(), 24);
  EXPECT_EQ(Surface().PixelHeight(), 16);
  EXPECT_EQ(ResizeEvents(), 1);
}

TEST_F(RepaintPipelineTest, ShowRepaintsTheFrame) {
  PlaceNew();
  const PanelStatistics stats = panel->Statistics();
  site->SetVisible(false);
  site->SetVisible(true);
  EXPECT_EQ(panel->Statistics().RedrawFrame - stats.RedrawFrame, 1);
  EXPECT_EQ(panel->Statistics().RedrawAll - stats.RedrawAll, 0);
}

TEST_F(RepaintPipelineTest, EnabledFalseChangesNothingInThePicture) {
  PlaceNew();
  const Ref<Picture> before = panel->PanelDrawArea().get_Image();
  Put("Enabled", false);
  Call("Refresh");
  const Ref<Picture> after = panel->PanelDrawArea().get_Image();
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 82; ++x) ASSERT_EQ(PicturePixel(*after, x, y), PicturePixel(*before, x, y)) << x << "," << y;
}

TEST_F(RepaintPipelineTest, StyleSevenPaintsLikeTheStandardStyle) {
  PlaceNew();
  Put("BorderColor", int32_t{0x0000FF});
  Put("UseClassicBorders", true);
  Call("Refresh");
  const Ref<Picture> standard = panel->PanelDrawArea().get_Image();
  Put("Style", int32_t{7});
  EXPECT_EQ(Get("Style"), Variant(int32_t{7}));
  const Ref<Picture> seven = panel->PanelDrawArea().get_Image();
  for (int y = 0; y < 34; ++y)
    for (int x = 0; x < 82; ++x) ASSERT_EQ(PicturePixel(*seven, x, y), PicturePixel(*standard, x, y)) << x << "," << y;
  EXPECT_EQ(Surface().get_BackStyle(), 1);
}

}  // namespace
}  // namespace sf::test
