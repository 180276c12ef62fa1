// The background steps on a real panel: the Picture style in its AutoSize
// modes, the kept gradient, and the Transparent style's mask, checked as
// pixels of the surface and of the mask picture.
#include <gtest/gtest.h>

#include "platform/runtime/composition.h"
#include "tests/panel/panel_fixture.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {
namespace {

constexpr Rgb kRed{0x0000FF};
constexpr Rgb kGreen{0x00FF00};
constexpr Rgb kBlue{0xFF0000};
constexpr Rgb kYellow{0x00FFFF};
constexpr Rgb kBlack{0x000000};
constexpr Rgb kWhite{0xFFFFFF};

// Quadrants of 16 x 16: red, blue / yellow, green, the green one being the
// panel's BackColor in these tests.
Rgb Quadrant(int x, int y) {
  if (y < 16) return x < 16 ? kRed : kBlue;
  return x < 16 ? kYellow : kGreen;
}

class BackgroundStylesTest : public PanelTest {
 protected:
  // A panel of width x height pixels whose face shows only its background.
  Sheenframe& PlaceBare(int width, int height, Rgb backColor) {
    PlaceNew();
    Put("Appearance", int32_t{sfaNone});
    Put("Caption", "");
    Put("BackColor", OleColor(backColor));
    site->SetBounds(Rect{10, 10, 10 + width, 10 + height});
    return *panel;
  }

  // A bare 100 x 60 panel in the Picture style showing the 32 x 32
  // quadrants under that AutoSize mode; the surface's DC.
  HDC ShowQuadrants(int32_t autoSize) {
    PlaceBare(100, 60, kGreen);
    PutRef("Picture", MakeBitmapPicture(32, 32, Quadrant));
    Put("AutoSize", autoSize);
    Put("Style", int32_t{sfsPicture});
    return SurfaceDC();
  }
};

// ---------------------------------------------------------------------------
// The Picture style
// ---------------------------------------------------------------------------

TEST_F(BackgroundStylesTest, BitmapAtItsOwnSizeUnderAutoSizeNone) {
  static const ExpectedPixel pixels[] = {
      {0, 0, kRed},     {15, 15, kRed},  {16, 0, kBlue},  {31, 15, kBlue},  {0, 16, kYellow},
      {31, 31, kGreen}, {32, 0, kGreen}, {0, 32, kGreen}, {99, 59, kGreen}, {50, 20, kGreen},
  };
  EXPECT_TRUE(PixelsAre(ShowQuadrants(sfasNone), pixels));
}

TEST_F(BackgroundStylesTest, BitmapStretchedOverThePanelUnderPictureToControl) {
  static const ExpectedPixel pixels[] = {
      {0, 0, kRed},     {45, 25, kRed},    {55, 0, kBlue},   {99, 25, kBlue},
      {0, 35, kYellow}, {45, 59, kYellow}, {99, 59, kGreen},
  };
  EXPECT_TRUE(PixelsAre(ShowQuadrants(sfasPictureToControl), pixels));
  EXPECT_EQ(Surface().PixelWidth(), 100);
}

TEST_F(BackgroundStylesTest, ControlToPictureSizesThePanelToThePicture) {
  static const struct { int width, height; } cases[] = {{32, 32}, {96, 48}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    PlaceBare(100, 60, kGreen);
    PutRef("Picture", MakeBitmapPicture(c.width, c.height, [](int x, int) { return x % 2 ? kRed : kBlue; }));
    Put("Style", int32_t{sfsPicture});
    Put("AutoSize", int32_t{sfasControlToPicture});
    EXPECT_EQ(Surface().PixelWidth(), c.width);
    EXPECT_EQ(Surface().PixelHeight(), c.height);
    EXPECT_EQ(Surface().get_Width(), 15.0f * c.width);
    // Painted unstretched, filling the panel.
    const HDC dc = SurfaceDC();
    EXPECT_TRUE(PixelIs(dc, 0, 0, kBlue));
    EXPECT_TRUE(PixelIs(dc, c.width - 1, c.height - 1, kRed));
    EXPECT_TRUE(PixelIs(dc, c.width - 2, c.height / 2, kBlue));
    form->Remove(*site);
  }
}

TEST_F(BackgroundStylesTest, PictureStyleWithoutAPicturePaintsOnlyTheBackground) {
  PlaceBare(40, 30, kGreen);
  Put("Style", int32_t{sfsPicture});
  for (int y = 0; y < 30; y += 7)
    for (int x = 0; x < 40; x += 7) EXPECT_TRUE(PixelIs(SurfaceDC(), x, y, kGreen));
}

TEST_F(BackgroundStylesTest, IconKeepsTheBackgroundUnderItsTransparentCorners) {
  PlaceBare(40, 40, kGreen);
  PutRef("Picture", host::LoadLogoIcon());
  Put("Style", int32_t{sfsPicture});
  ASSERT_FALSE(host::LogoCovers(0, 0));
  EXPECT_TRUE(PixelIs(SurfaceDC(), 0, 0, kGreen));
  const uint32_t centre = host::LogoPixel(16, 16);
  EXPECT_TRUE(PixelIs(SurfaceDC(), 16, 16, Rgb::FromChannels(centre >> 16, centre >> 8, centre)));
}

// ---------------------------------------------------------------------------
// The gradient
// ---------------------------------------------------------------------------

TEST_F(BackgroundStylesTest, FrameRepaintPaintsTheKeptGradient) {
  PlaceBare(60, 20, kGreen);
  Put("GradientColor1", OleColor(kWhite));
  Put("GradientColor2", OleColor(kBlack));
  Put("Style", int32_t{sfsGradient});
  const Ref<Picture> gradient = panel->GradientPicture();
  // White at the left, black at the right, and the same after a frame
  // repaint that does not render.
  const auto expectGradient = [&] {
    EXPECT_TRUE(PixelIs(SurfaceDC(), 0, 10, kWhite));
    EXPECT_EQ(GetPixel(SurfaceDC(), 59, 10), PicturePixel(*gradient, 59, 10));
    EXPECT_NE(GetPixel(SurfaceDC(), 59, 10), kWhite);
  };
  expectGradient();
  Put("Caption", "");
  expectGradient();
  // BackColor does not repaint the gradient style.
  Put("BackColor", OleColor(kRed));
  expectGradient();
}

TEST_F(BackgroundStylesTest, GradientStyleWithoutAKeptGradientIsError481) {
  // A panel that missed Initialize has no renderer: the load's full repaint
  // fails (and is ignored), so no gradient is kept for a frame repaint.
  panel = MakeRef<Sheenframe>();
  site = &form->Site(Ref<DispatchObject>(panel), "Sheenframe1", Rect{0, 0, 40, 20});
  runtime::PropertyBag bag;
  bag.Store("Style", int32_t{sfsGradient});
  site->DeliverReadProperties(bag);
  ASSERT_FALSE(panel->GradientPicture());
  EXPECT_EQ(ErrorOf([&] { Put("Caption", "x"); }), kErrInvalidPicture);
}

// ---------------------------------------------------------------------------
// Transparency
// ---------------------------------------------------------------------------

class TransparencyTest : public BackgroundStylesTest {
 protected:
  void PlaceTransparent(Rgb backColor) {
    PlaceBare(60, 30, backColor);
    form->AddBox("Box1", OleColor(kYellow), Rect{10, 5, 30, 15}, site);
    Put("Style", int32_t{sfsTransparent});
  }
  // The mask's pixels in rows and columns around the contained box.
  void ExpectBoxInMask(Rgb keep, Rgb backColor) {
    const Ref<Picture> mask = Surface().get_MaskPicture();
    ASSERT_TRUE(mask);
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < 60; ++x) {
        const bool inBox = x >= 10 && x <= 29 && y >= 5 && y <= 14;
        ASSERT_EQ(PicturePixel(*mask, x, y), inBox ? keep : backColor) << "mask pixel " << x << ", " << y;
      }
  }
};

TEST_F(TransparencyTest, RedBackColorKeepsTheContainedControlInBlack) {
  PlaceTransparent(kRed);
  EXPECT_EQ(Surface().get_BackStyle(), 0);
  EXPECT_EQ(Surface().get_MaskColor(), OleColor(kRed));
  ExpectBoxInMask(kBlack, kRed);
  // The boxes are gone from the picture shown; the draw area keeps the
  // finished picture as its background.
  EXPECT_TRUE(PixelIs(SurfaceDC(), 15, 8, kRed));
  EXPECT_TRUE(panel->PanelDrawArea().get_Picture());
  // See-through everywhere but over the contained control.
  const std::vector<uint8_t> opacity = runtime::SurfaceOpacity(Surface());
  EXPECT_EQ(opacity[static_cast<size_t>(5 * 60 + 10)], 1);
  EXPECT_EQ(opacity[static_cast<size_t>(14 * 60 + 29)], 1);
  EXPECT_EQ(opacity[static_cast<size_t>(15 * 60 + 29)], 0);
  EXPECT_EQ(opacity[static_cast<size_t>(5 * 60 + 30)], 0);
}

TEST_F(TransparencyTest, BlackBackColorKeepsInWhite) {
  PlaceTransparent(kBlack);
  EXPECT_EQ(Surface().get_MaskColor(), OleColor(kBlack));
  ExpectBoxInMask(kWhite, kBlack);
}

TEST_F(TransparencyTest, SystemColourThatResolvesToBlackKeepsInWhite) {
  PlaceTransparent(kRed);
  const int index = COLOR_BTNFACE;
  const COLORREF black = kBlack;
  SetSysColors(1, &index, &black);
  Put("BackColor", OleColor{0x8000000F});
  // The mask colour stays the system colour as stored.
  EXPECT_EQ(Surface().get_MaskColor(), OleColor{0x8000000F});
  ExpectBoxInMask(kWhite, kBlack);
}

TEST_F(TransparencyTest, HiddenContainedControlIsStillBoxed) {
  PlaceBare(60, 30, kRed);
  runtime::ControlSite& box = form->AddBox("Box1", OleColor(kYellow), Rect{10, 5, 30, 15}, site);
  box.SetVisible(false);
  Put("Style", int32_t{sfsTransparent});
  ExpectBoxInMask(kBlack, kRed);
}

TEST_F(TransparencyTest, ControlWithoutAVisibleAreaGetsNoBoxAndTheRestGoesOn) {
  PlaceBare(60, 30, kRed);
  form->AddNoVisibleArea("Timer1", site);
  form->AddBox("Box1", OleColor(kYellow), Rect{10, 5, 30, 15}, site);
  Put("Style", int32_t{sfsTransparent});
  ExpectBoxInMask(kBlack, kRed);
  EXPECT_EQ(Surface().get_BackStyle(), 0);
}

TEST_F(TransparencyTest, DesignerShowsTheTransparentStyleOpaque) {
  form->SetUserMode(false);
  PlaceTransparent(kRed);
  EXPECT_EQ(Surface().get_BackStyle(), 1);
  EXPECT_FALSE(Surface().get_MaskPicture());
}

TEST_F(TransparencyTest, LeavingTheTransparentStyleMakesThePanelOpaque) {
  PlaceTransparent(kRed);
  ASSERT_EQ(Surface().get_BackStyle(), 0);
  Put("Style", int32_t{sfsStandard});
  EXPECT_EQ(Surface().get_BackStyle(), 1);
}

}  // namespace
}  // namespace sf::test
