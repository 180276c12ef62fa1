// How the container form composes its controls: z-order, clipping, and
// the see-through parts of a transparent user control.
#include "platform/runtime/composition.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/container_form.h"
#include "tests/platform/runtime/runtime_fixtures.h"
#include "tests/support/pixel_assert.h"

namespace sf::runtime {
namespace {

using test::RecordingControl;

// The low byte is red, as in a COLORREF, so 0x0000FF is red and 0xFF0000 blue. The five colours
// differ from each other, so a wrong pixel tells which layer it came from.
constexpr Rgb kFormColor{0x808080};
constexpr Rgb kBoxColor{0x0000FF};
constexpr Rgb kSurfaceColor{0x00FF00};
constexpr Rgb kKeyColor{0xFF0000};
constexpr Rgb kLabelColor{0x00FFFF};

// A 30 x 20 form, a red box at (2, 2)-(14, 14) and over it a 10 x 8 user
// control at (4, 4) painted green.
class CompositionTest : public ::testing::Test {
 protected:
  CompositionTest() {
    form_->put_BackColor(OleColor(kFormColor));
    // The box is added before the control, and a later site lies above an earlier one. Expected
    // relies on that order.
    form_->AddBox("Shape1", OleColor(kBoxColor), Rect{2, 2, 14, 14});
    site_ = &form_->PlaceNew(control_, "Panel1", Point{4, 4});
    surface().put_BackColor(OleColor(kSurfaceColor));
    form_->Compose();
  }

  UserControl& surface() { return control_->surface; }

  // What the form shows at (x, y) when the control shows where shows(x, y)
  // of its own pixels says so.
  Rgb Expected(int x, int y, const std::function<bool(int, int)>& shows) const {
    // Right and bottom edges are exclusive: 4 + 10 = 14 and 4 + 8 = 12. The predicate is asked
    // only inside the control and in the control's own coordinates, so form pixel (4, 4) is its
    // (0, 0). Where it says no, the box shows, then the form.
    const bool inControl = x >= 4 && x < 14 && y >= 4 && y < 12;
    if (inControl && shows(x - 4, y - 4)) return kSurfaceColor;
    if (x >= 2 && x < 14 && y >= 2 && y < 14) return kBoxColor;
    return kFormColor;
  }

  // The number of form pixels that differ from Expected.
  int Mismatches(const std::function<bool(int, int)>& shows) const {
    // Covers all 600 pixels of the form, so drawing outside the control's rectangle counts as an
    // error just as wrong pixels inside it do.
    int wrong = 0;
    for (int y = 0; y < 20; ++y)
      for (int x = 0; x < 30; ++x) wrong += GetPixel(form_->hDC(), x, y) != Expected(x, y, shows);
    return wrong;
  }

  Ref<ContainerForm> form_ = ContainerForm::Create(30, 20);
  Ref<RecordingControl> control_ = MakeRef<RecordingControl>(10, 8);
  ControlSite* site_ = nullptr;
};

TEST_F(CompositionTest, OpaqueControlCoversWhatIsBehind) {
  form_->Compose();
  // The streamed part of a gtest assertion is evaluated only when it fails, so the picture is
  // saved just for failures.
  EXPECT_EQ(Mismatches([](int, int) { return true; }), 0) << test::SaveTestPicture(form_->hDC(), "compose_opaque");
}

TEST_F(CompositionTest, RefreshComposesAgain) {
  const int before = form_->ComposeCount();
  // Draws straight on the control's surface. The form holds an already composed picture, so the
  // next check still finds the old colour, and only Refresh brings the new one over.
  SetPixelV(surface().hDC(), 0, 0, kKeyColor);
  EXPECT_TRUE(test::PixelIs(form_->hDC(), 4, 4, kSurfaceColor));
  surface().Refresh();
  EXPECT_EQ(form_->ComposeCount(), before + 1);
  EXPECT_EQ(site_->RefreshCount(), 1);
  EXPECT_TRUE(test::PixelIs(form_->hDC(), 4, 4, kKeyColor));
}

// The mask: key colour on the even columns of the top row and on a 3 x 2
// block; the control is see-through exactly there.
bool IsKey(int x, int y) { return (y == 0 && x % 2 == 0) || (x >= 5 && x < 8 && y >= 3 && y < 5); }

// That mask as a 10 x 8 bitmap picture, the label's colour where it is not
// the key.
Ref<Picture> KeyMask() {
  return CreatePictureFromBitmap(
      test::BitmapOf(10, 8, [](int x, int y) { return IsKey(x, y) ? kKeyColor : kLabelColor; }), true);
}

TEST_F(CompositionTest, TransparentControlIsSeeThroughExactlyAtTheMaskColour) {
  surface().putref_MaskPicture(KeyMask());
  surface().put_MaskColor(OleColor(kKeyColor));
  // The mask and its colour matter only in this style; the end of the test goes back to opaque
  // with both still set.
  surface().put_BackStyle(vbTransparent);
  surface().Refresh();
  EXPECT_EQ(Mismatches([](int x, int y) { return !IsKey(x, y); }), 0)
      << test::SaveTestPicture(form_->hDC(), "compose_mask");
  // Opaque again, whatever the mask says.
  surface().put_BackStyle(vbOpaque);
  form_->Compose();
  EXPECT_EQ(Mismatches([](int, int) { return true; }), 0);
}

TEST_F(CompositionTest, MaskColourMayBeASystemColour) {
  const test::ScopedColorScheme scheme;
  const int index = COLOR_WINDOW;
  // Makes the system's window colour equal to the mask's key. SetSysColors changes state outside
  // the form, hence the scope object above it.
  SetSysColors(1, &index, &kKeyColor);
  surface().putref_MaskPicture(KeyMask());
  // The high bit marks a system colour and the low part is its index, 5 for COLOR_WINDOW. It has
  // to be resolved to the actual colour before it is compared with the mask's pixels.
  surface().put_MaskColor(OleColor{0x80000005});
  surface().put_BackStyle(vbTransparent);
  form_->Compose();
  EXPECT_EQ(Mismatches([](int x, int y) { return !IsKey(x, y); }), 0);
}

TEST_F(CompositionTest, MonochromeMaskIsBlackAndWhite) {
  // White (1) in the left half: see-through with MaskColor white.
  std::vector<uint8_t> bits(8 * 2, 0);
  // Rows of a one-bit bitmap are padded to 16 bits, so ten pixels take two bytes and the row's
  // first byte is at y * 2. 0xF8 is 11111000 with the leftmost pixel in the high bit: columns 0 to
  // 4 are white, 5 to 9 black.
  for (int y = 0; y < 8; ++y) bits[static_cast<size_t>(y) * 2] = 0xF8;
  const Ref<Picture> mask = CreatePictureFromBitmap(CreateBitmap(10, 8, 1, 1, bits.data()), true);
  surface().putref_MaskPicture(mask);
  surface().put_MaskColor(OleColor(Rgb{0xFFFFFF}));
  surface().put_BackStyle(vbTransparent);
  form_->Compose();
  EXPECT_EQ(Mismatches([](int x, int) { return x >= 5; }), 0);
}

TEST_F(CompositionTest, WithoutAMaskOrBeyondItTheControlIsSeeThrough) {
  surface().put_BackStyle(vbTransparent);
  form_->Compose();
  // In the transparent style without a mask nothing of the control's own surface shows.
  EXPECT_EQ(Mismatches([](int, int) { return false; }), 0);
  // A 6 x 5 mask of another colour: the control shows only over it.
  const Ref<Picture> mask = CreatePictureFromBitmap(test::BitmapOf(6, 5, [](int, int) { return kLabelColor; }), true);
  surface().putref_MaskPicture(mask);
  surface().put_MaskColor(OleColor(kKeyColor));
  form_->Compose();
  // The mask lies at the control's top left corner and is not stretched; past its right and bottom
  // edges the control is see-through.
  EXPECT_EQ(Mismatches([](int x, int y) { return x < 6 && y < 5; }), 0);
  // A picture without an image counts as no mask.
  surface().putref_MaskPicture(LoadPicture());
  form_->Compose();
  EXPECT_EQ(Mismatches([](int, int) { return false; }), 0);
}

TEST_F(CompositionTest, SurfaceOpacityIsTheMaskTest) {
  surface().putref_MaskPicture(KeyMask());
  surface().put_MaskColor(OleColor(kKeyColor));
  surface().put_BackStyle(vbTransparent);
  const std::vector<uint8_t> shows = SurfaceOpacity(surface());
  // One byte per pixel, row by row, 10 * 8 of them. The size is asserted because the loop indexes
  // by y * 10 + x.
  ASSERT_EQ(shows.size(), 80u);
  int wrong = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) wrong += shows[static_cast<size_t>(y) * 10 + x] != (IsKey(x, y) ? 0 : 1);
  EXPECT_EQ(wrong, 0);
}

TEST_F(CompositionTest, ContainedControlsAreDrawnOverTheirContainerAndClippedToIt) {
  // A box inside the control that reaches past its right edge.
  form_->AddBox("Inner", OleColor(kLabelColor), Rect{8, 2, 20, 4}, site_);
  // No Compose call comes before the pixels are read, so adding the box must have updated the
  // form.
  int wrong = 0;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      // The box's place counts from its container: (8, 2)-(20, 4) inside a control at (4, 4) is
      // (12, 6)-(24, 8) on the form, cut off at the control's right edge, 14.
      const bool inner = x >= 12 && x < 14 && y >= 6 && y < 8;
      const Rgb expected = inner ? kLabelColor : Expected(x, y, [](int, int) { return true; });
      wrong += GetPixel(form_->hDC(), x, y) != expected;
    }
  EXPECT_EQ(wrong, 0) << test::SaveTestPicture(form_->hDC(), "compose_contained");
}

TEST_F(CompositionTest, SeeThroughContainerShowsWhatIsBehindAroundItsContainedControls) {
  form_->AddBox("Inner", OleColor(kLabelColor), Rect{1, 1, 3, 3}, site_);
  surface().put_BackStyle(vbTransparent);
  form_->Compose();
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) {
      // The box at (1, 1)-(3, 3) in the control lands at (5, 5)-(7, 7) on the form. It must stay
      // visible although no pixel of its container does.
      const bool inner = x >= 5 && x < 7 && y >= 5 && y < 7;
      const Rgb expected = inner ? kLabelColor : Expected(x, y, [](int, int) { return false; });
      ASSERT_TRUE(test::PixelIs(form_->hDC(), x, y, expected));
    }
}

TEST_F(CompositionTest, HiddenSitesAndZOrder) {
  site_->SetVisible(false);
  form_->Compose();
  EXPECT_TRUE(test::PixelIs(form_->hDC(), 5, 5, kBoxColor));
  site_->SetVisible(true);
  // Position 1 sends the site to the back and 0 brings it to the front. Neither call is followed
  // by Compose, so a change of order has to redraw the form.
  form_->ZOrder(*site_, 1);
  EXPECT_TRUE(test::PixelIs(form_->hDC(), 5, 5, kBoxColor));
  // The last pixel that the box and the control share, which checks the far corner of the overlap
  // as well.
  EXPECT_TRUE(test::PixelIs(form_->hDC(), 13, 11, kBoxColor));
  form_->ZOrder(*site_, 0);
  EXPECT_TRUE(test::PixelIs(form_->hDC(), 5, 5, kSurfaceColor));
}

TEST_F(CompositionTest, LabelsPaintTheirBackAndGlyphs) {
  LabelStyle style;
  style.caption = "W";
  style.foreColor = OleColor(Rgb{0x000000});
  style.backColor = OleColor(kLabelColor);
  form_->AddLabel("Label1", style, Rect{16, 2, 28, 18});
  // The label's last pixel, as its rectangle ends at (28, 18) exclusive; the back colour must
  // reach that far.
  EXPECT_TRUE(test::PixelIs(form_->hDC(), 27, 17, kLabelColor));
  int inked = 0;
  for (int y = 2; y < 18; ++y)
    for (int x = 16; x < 28; ++x) inked += GetPixel(form_->hDC(), x, y) != kLabelColor;
  // Only the presence of ink is checked, since the exact shape of the glyph depends on the font.
  EXPECT_GT(inked, 0);
  // A see-through label leaves the form's colour around its glyphs.
  style.opaque = false;
  form_->AddLabel("Label2", style, Rect{0, 14, 30, 20});
  EXPECT_TRUE(test::PixelIs(form_->hDC(), 29, 19, kFormColor));
}

TEST_F(CompositionTest, ComposeWithAlphaMarksTheSeeThroughPixels) {
  surface().putref_MaskPicture(KeyMask());
  surface().put_MaskColor(OleColor(kKeyColor));
  surface().put_BackStyle(vbTransparent);
  // One odd pixel at a place where the mask shows the control. It proves that the result carries
  // the surface's real pixels at their positions and not just a flat colour.
  SetPixelV(surface().hDC(), 1, 1, Rgb{0x123456});
  const AlphaPicture picture = form_->ComposeWithAlpha(*site_);
  // The picture has the size of the control, not of the 30 x 20 form.
  ASSERT_EQ(picture.width, 10);
  ASSERT_EQ(picture.height, 8);
  const MemoryCanvas canvas(picture.bitmap.get());
  int wrong = 0;
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 10; ++x) {
      const uint8_t alpha = picture.alpha[static_cast<size_t>(y) * 10 + x];
      if (IsKey(x, y)) {
        // Only alpha is checked here; no colour is expected of a pixel that does not show.
        wrong += alpha != 0;
      } else {
        wrong += alpha != 255;
        wrong += GetPixel(canvas.dc(), x, y) != (x == 1 && y == 1 ? Rgb{0x123456} : kSurfaceColor);
      }
    }
  EXPECT_EQ(wrong, 0);
}

TEST(RenderWithAlpha, RecoversPartialCoverage) {
  // Half-covering grey over black and white: alpha 128.
  const AlphaPicture picture = RenderWithAlpha(2, 1, [](HDC dc) {
    SetPixelV(dc, 0, 0, Rgb{0x0000FF});
    const COLORREF under = GetPixel(dc, 1, 0);
    SetPixelV(dc, 1, 0, Rgb::FromChannels((under.Red() + 255) / 2, under.Green() / 2, under.Blue() / 2));
  });
  EXPECT_EQ(picture.alpha[0], 255);
  // The halving is done in whole numbers, so one step of deviation is allowed.
  EXPECT_NEAR(picture.alpha[1], 128, 1);
  const MemoryCanvas canvas(picture.bitmap.get());
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), Rgb{0x0000FF});
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 0).Green(), 0u);
  // An area of no width gives an empty result.
  EXPECT_TRUE(RenderWithAlpha(0, 5, [](HDC) {}).alpha.empty());
}

}  // namespace
}  // namespace sf::runtime
