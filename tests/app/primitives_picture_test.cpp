#include "app/cli/primitives_picture.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/user/user.h"
#include "platform/user/user_owners.h"
#include "tests/support/pixel_assert.h"

namespace sf::app {
namespace {

using test::PixelIs;

class PrimitivesPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(canvas_.ok());
    PaintPrimitives(canvas_.dc());
  }
  ::testing::AssertionResult At(PrimitivesPanel panel, int x, int y, Rgb expected) const {
    const Rect area = PrimitivesPanelArea(panel);
    return PixelIs(canvas_.dc(), area.left + x, area.top + y, expected);
  }

  MemoryCanvas canvas_{kPrimitivesWidth, kPrimitivesHeight};
};

TEST_F(PrimitivesPicture, PanelsAreFramedOnTheButtonFace) {
  const HDC dc = canvas_.dc();
  EXPECT_TRUE(PixelIs(dc, 0, 0, GetSysColor(COLOR_BTNFACE)));
  EXPECT_TRUE(PixelIs(dc, 639, 399, GetSysColor(COLOR_BTNFACE)));
  EXPECT_TRUE(PixelIs(dc, 4, 4, Rgb{0x000000}));
  EXPECT_TRUE(PixelIs(dc, 155, 195, Rgb{0x000000}));
  EXPECT_TRUE(PixelIs(dc, 6, 6, GetSysColor(COLOR_ACTIVECAPTION)));
  const Rect lines = PrimitivesPanelArea(PrimitivesPanel::Lines);
  EXPECT_EQ(lines, (Rect{5, 22, 155, 195}));
  EXPECT_TRUE(PixelIs(dc, lines.left, lines.top, Rgb{0xFFFFFF}));
  EXPECT_EQ(PrimitivesPanelArea(PrimitivesPanel::Pixels), (Rect{485, 222, 635, 395}));
}

TEST_F(PrimitivesPicture, LinesLeaveOutTheirEndPoints) {
  // The star's centre, its east, south and west rays and their ends.
  constexpr int kX = 75, kY = 87;
  EXPECT_TRUE(At(PrimitivesPanel::Lines, kX + 10, kY, Rgb{0x0000C0}));
  EXPECT_TRUE(At(PrimitivesPanel::Lines, kX + 69, kY, Rgb{0x0000C0}));
  EXPECT_TRUE(At(PrimitivesPanel::Lines, kX + 70, kY, Rgb{0xFFFFFF}));
  EXPECT_TRUE(At(PrimitivesPanel::Lines, kX, kY + 69, Rgb{0xC00000}));
  EXPECT_TRUE(At(PrimitivesPanel::Lines, kX, kY + 70, Rgb{0xFFFFFF}));
  EXPECT_TRUE(At(PrimitivesPanel::Lines, kX - 40, kY, Rgb{0x0000C0}));
}

TEST_F(PrimitivesPicture, TransparentBlitKeepsTheBackdropWhereTheSpriteHasItsKey) {
  const Point at = kSpriteComposite;
  static const struct {
    int x, y;  // in the sprite
    Rgb expected;
  } cases[] = {
      {0, 0, Rgb{0xFFC080}},    // the key: the stripe behind it
      {47, 47, Rgb{0x80FF80}},  // the key in the far corner, over the next stripe
      {4, 24, Rgb{0x000000}},   // the disc's outline
      {8, 24, Rgb{0x00FFFF}},   // the yellow disc
      {24, 24, Rgb{0xC00000}},  // the blue square
  };
  for (const auto& c : cases)
    EXPECT_TRUE(At(PrimitivesPanel::TransparentBlit, at.x + c.x, at.y + c.y, c.expected)) << c.x << ", " << c.y;
}

TEST_F(PrimitivesPicture, StretchBltScalesTheTilesUpEightTimes) {
  // Tile (x, y) has palette colour x ^ y and covers 8 x 8 pixels at (24, 8).
  static const struct {
    int tx, ty;
    Rgb expected;
  } cases[] = {{0, 0, Rgb{0x0000C0}}, {3, 5, Rgb{0x008080}}, {7, 0, Rgb{0x404040}}, {7, 7, Rgb{0x0000C0}}};
  for (const auto& c : cases)
    for (const int corner : {0, 7})
      EXPECT_TRUE(At(PrimitivesPanel::Stretch, 24 + 8 * c.tx + corner, 8 + 8 * c.ty + corner, c.expected));
}

TEST_F(PrimitivesPicture, IconsShowTheBackdropThroughTheirMaskAndAlpha) {
  // The masked icon at (20, 12) over a dark check, the alpha icon at (90, 12)
  // over a light one; both centres opaque.
  EXPECT_TRUE(At(PrimitivesPanel::Icons, 20, 12, Rgb{0xA0A0A0}));
  EXPECT_TRUE(At(PrimitivesPanel::Icons, 20 + 16, 12 + 16, Rgb{0x808080}));
  EXPECT_TRUE(At(PrimitivesPanel::Icons, 90, 12, Rgb{0xFFFFFF}));
  EXPECT_TRUE(At(PrimitivesPanel::Icons, 90 + 16, 12 + 16, Rgb{0x0080FF}));
}

TEST_F(PrimitivesPicture, PixelsAreReadBackUpsideDown) {
  // The ramp at (11, 8) is red 2x, green 6y, blue 0x80, 40 rows high; its
  // mirror starts 4 rows below it.
  EXPECT_TRUE(At(PrimitivesPanel::Pixels, 11 + 5, 8 + 3, Rgb::FromChannels(10, 18, 0x80)));
  EXPECT_TRUE(At(PrimitivesPanel::Pixels, 11 + 5, 8 + 40 + 4 + 39 - 3, Rgb::FromChannels(10, 18, 0x80)));
}

TEST_F(PrimitivesPicture, TitlesAreWrittenInTheCaptionStrips) {
  // Somewhere in each strip's first 60 columns the caption text colour
  // shows; the strip's far end stays plain.
  for (int panel = 0; panel < kPrimitivesPanelCount; ++panel) {
    const Rect area = PrimitivesPanelArea(static_cast<PrimitivesPanel>(panel));
    int textPixels = 0;
    for (int y = area.top - 17; y < area.top - 1; ++y)
      for (int x = area.left; x < area.left + 60; ++x)
        if (GetPixel(canvas_.dc(), x, y) == GetSysColor(COLOR_CAPTIONTEXT)) ++textPixels;
    EXPECT_GT(textPixels, 10) << "panel " << panel;
    EXPECT_TRUE(PixelIs(canvas_.dc(), area.right - 2, area.top - 10, GetSysColor(COLOR_ACTIVECAPTION)));
  }
}

TEST(PrimitivesPictureRuns, AreIdentical) {
  std::vector<uint32_t> first, second;
  for (std::vector<uint32_t>* pixels : {&first, &second}) {
    const MemoryCanvas canvas(kPrimitivesWidth, kPrimitivesHeight);
    PaintPrimitives(canvas.dc());
    pixels->resize(size_t{kPrimitivesWidth} * kPrimitivesHeight);
    GetBitmapBits(canvas.bitmap(), static_cast<LONG>(pixels->size() * 4), pixels->data());
  }
  EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace sf::app
