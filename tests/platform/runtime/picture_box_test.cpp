/*
 * Checks the picture box as a drawing surface backed by a hidden child window. Tests draw through
 * hDC with plain GDI calls or change a property, then read pixels back from the same DC or from
 * the snapshot that get_Image returns. Colour, font and picture settings act on that DC at once,
 * and a refused value must leave the earlier state in place. Sizes go in as twips and are held as
 * whole pixels, 15 twips each. The last tests reach the same members by name and destroy the
 * parent window before the box.
 */
#include "platform/runtime/picture_box.h"

#include <gtest/gtest.h>

#include "platform/ole/late_bound.h"
#include "platform/user/user_owners.h"
#include "tests/platform/runtime/runtime_fixtures.h"
#include "tests/support/pixel_assert.h"

namespace sf::runtime {
namespace {

using test::PixelIs;

// The colour that the system reference 0x8000000F, the box's default BackColor, is expected to
// resolve to.
constexpr Rgb kButtonFace{0xC0C0C0};
constexpr Rgb kRed{0x0000FF};
constexpr Rgb kGreen{0x00FF00};
constexpr Rgb kBlue{0xFF0000};

// The picture's bitmap seen through a memory DC.
class PictureCanvas {
 public:
  // Only the bitmap is taken from the picture and no Ref is kept, so callers hold the picture in a
  // variable of their own while they read pixels.
  explicit PictureCanvas(const Ref<Picture>& picture) : canvas_(picture->Bitmap()) {}
  HDC dc() const { return canvas_.dc(); }

 private:
  MemoryCanvas canvas_;
};

class PictureBoxTest : public ::testing::Test {
 protected:
  // Declared before box_ because the box's initialiser needs this handle. Members are destroyed in
  // reverse order, so the box is released while its parent still exists.
  OwnedWindow surface_{CreateWindowEx(HWND{}, 0, 0, 100, 80)};
  // 885 x 795 twips: 59 x 53 pixels.
  Ref<PictureBox> box_ = MakeRef<PictureBox>(surface_.get(), 885.0f, 795.0f);
};

TEST_F(PictureBoxTest, IsAHiddenChildInTwips) {
  EXPECT_EQ(GetParent(box_->hWnd()), surface_.get());
  EXPECT_FALSE(IsWindowVisible(box_->hWnd()));
  EXPECT_EQ(box_->PixelWidth(), 59);
  EXPECT_EQ(box_->PixelHeight(), 53);
  EXPECT_EQ(box_->get_ScaleWidth(), 885.0f);
  EXPECT_EQ(box_->get_ScaleHeight(), 795.0f);
  EXPECT_EQ(box_->get_ScaleMode(), vbTwips);
  // The default colours are read back as system references, not as resolved RGB values; the pixels
  // further down show the resolved colour.
  EXPECT_EQ(box_->get_BackColor(), OleColor(0x8000000F));
  EXPECT_EQ(box_->get_ForeColor(), OleColor(0x80000012));
  // The property hands out the window's own DC, so code that calls GetDC on hWnd draws with the
  // same pens, font and text colour.
  EXPECT_EQ(box_->hDC(), GetDC(box_->hWnd()));
  // It starts cleared to BackColor.
  EXPECT_TRUE(PixelIs(box_->hDC(), 0, 0, kButtonFace));
  EXPECT_TRUE(PixelIs(box_->hDC(), 58, 52, kButtonFace));
}

TEST_F(PictureBoxTest, DrawingOnHdcStaysInTheImage) {
  // No Refresh follows: what is drawn on the DC must be in the image as soon as it is read.
  SetPixelV(box_->hDC(), 3, 4, kRed);
  const Ref<Picture> image = box_->get_Image();
  ASSERT_EQ(image->get_Type(), PICTYPE_BITMAP);
  EXPECT_EQ(image->PixelWidth(), 59);
  EXPECT_EQ(image->PixelHeight(), 53);
  const PictureCanvas canvas(image);
  EXPECT_TRUE(PixelIs(canvas.dc(), 3, 4, kRed));
  EXPECT_TRUE(PixelIs(canvas.dc(), 4, 4, kButtonFace));
}

TEST_F(PictureBoxTest, ImageIsANewSnapshotAtEachRead) {
  SetPixelV(box_->hDC(), 0, 0, kRed);
  const Ref<Picture> before = box_->get_Image();
  SetPixelV(box_->hDC(), 0, 0, kGreen);
  const Ref<Picture> after = box_->get_Image();
  EXPECT_NE(before->get_Handle(), after->get_Handle());
  // The temporary canvas lives until the end of the full expression, long enough for the pixel to
  // be read from its DC.
  EXPECT_TRUE(PixelIs(PictureCanvas(before).dc(), 0, 0, kRed));
  EXPECT_TRUE(PixelIs(PictureCanvas(after).dc(), 0, 0, kGreen));
  // The snapshot must be a copy, not the bitmap the window draws on, or later drawing would change
  // it.
  EXPECT_NE(before->get_Handle(), static_cast<int32_t>(GetWindowImage(box_->hWnd()).value));
}

TEST_F(PictureBoxTest, ClsFillsWithBackColorAndPutsThePictureBack) {
  const Ref<Picture> picture =
      CreatePictureFromBitmap(test::BitmapOf(4, 3, [](int x, int y) { return (x + y) % 2 ? kBlue : kGreen; }), true);
  // BackColor comes first because setting it clears the box.
  box_->put_BackColor(OleColor(kRed));
  box_->putref_Picture(picture);
  // One mark lies outside the 4 x 3 picture and one inside it. Cls must remove both: (10, 10) goes
  // back to red, and (1, 1) to green, as 1 + 1 is even.
  SetPixelV(box_->hDC(), 10, 10, kBlue);
  SetPixelV(box_->hDC(), 1, 1, kRed);
  // A nonzero position, so that the reset to 0 by Cls can be seen.
  box_->put_CurrentX(300);
  box_->Cls();
  // The 6 x 6 area takes in the whole picture and a margin to its right and below, which catches a
  // picture drawn at the wrong place or size.
  for (int y = 0; y < 6; ++y) {
    for (int x = 0; x < 6; ++x) {
      const Rgb expected = x < 4 && y < 3 ? ((x + y) % 2 ? kBlue : kGreen) : kRed;
      EXPECT_TRUE(PixelIs(box_->hDC(), x, y, expected));
    }
  }
  EXPECT_TRUE(PixelIs(box_->hDC(), 10, 10, kRed));
  EXPECT_EQ(box_->get_CurrentX(), 0.0f);
  // Without a picture Cls leaves BackColor only.
  box_->putref_Picture(nullptr);
  box_->Cls();
  EXPECT_TRUE(PixelIs(box_->hDC(), 0, 0, kRed));
}

TEST_F(PictureBoxTest, ClsDrawsAnIconThroughItsMask) {
  // A 32 x 32 icon: green in its left half, transparent in its right half
  // (AND mask 1, XOR colour black).
  OwnedBitmap color(test::BitmapOf(32, 32, [](int x, int) { return x < 16 ? kGreen : Rgb{0}; }));
  // One bit per pixel makes 4 bytes per row of 32. Bytes 2 and 3 hold pixels 16 to 31, and setting
  // them to 0xFF makes the right half transparent; the zero bytes keep the left half opaque.
  std::vector<uint8_t> maskBits(32 * 4, 0);
  for (int y = 0; y < 32; ++y)
    maskBits[static_cast<size_t>(y) * 4 + 2] = maskBits[static_cast<size_t>(y) * 4 + 3] = 0xFF;
  OwnedBitmap mask(CreateBitmap(32, 32, 1, 1, maskBits.data()));
  ICONINFO info;
  info.hbmColor = color.get();
  info.hbmMask = mask.get();
  // CreateIconIndirect copies both bitmaps, so color and mask still own theirs and free them at
  // the end of the test.
  const Ref<Picture> icon = CreatePictureFromIcon(CreateIconIndirect(&info), true);
  box_->put_BackColor(OleColor(kBlue));
  // Setting the picture paints it straight away; no Cls is called before the pixels are read.
  box_->putref_Picture(icon);
  EXPECT_TRUE(PixelIs(box_->hDC(), 0, 0, kGreen));
  EXPECT_TRUE(PixelIs(box_->hDC(), 15, 31, kGreen));
  // Column 16 is the first transparent one. Black here would mean that the colour bitmap was
  // copied without its mask.
  EXPECT_TRUE(PixelIs(box_->hDC(), 16, 0, kBlue));
  EXPECT_TRUE(PixelIs(box_->hDC(), 40, 40, kBlue));
}

TEST_F(PictureBoxTest, SettingBackColorClearsToIt) {
  SetPixelV(box_->hDC(), 5, 5, kRed);
  box_->put_BackColor(OleColor(kGreen));
  EXPECT_TRUE(PixelIs(box_->hDC(), 5, 5, kGreen));
  EXPECT_EQ(test::ErrorOf([&] { box_->put_BackColor(OleColor{0x40000000}); }), kErrInvalidPropertyValue);
  // The refused value must not be stored: the property still holds the last good colour.
  EXPECT_EQ(box_->get_BackColor(), OleColor(kGreen));
}

TEST_F(PictureBoxTest, ForeColorSetsTheTextColourResolved) {
  const test::ScopedColorScheme scheme;
  const int index = COLOR_BTNTEXT;
  const COLORREF custom{0x123456};
  // The system colour is changed before ForeColor is set, so the setter has to look up the current
  // value. Index 0x12 is 18, COLOR_BTNTEXT.
  SetSysColors(1, &index, &custom);
  box_->put_ForeColor(OleColor{0x80000012});
  EXPECT_EQ(GetTextColor(box_->hDC()), custom);
  // The DC gets the resolved colour while the property keeps the reference it was given.
  EXPECT_EQ(box_->get_ForeColor(), OleColor{0x80000012});
  box_->put_ForeColor(OleColor(kBlue));
  EXPECT_EQ(GetTextColor(box_->hDC()), kBlue);
  EXPECT_EQ(test::ErrorOf([&] { box_->put_ForeColor(OleColor{0x7F000000}); }), kErrInvalidPropertyValue);
  EXPECT_EQ(box_->get_ForeColor(), OleColor(kBlue));
  EXPECT_EQ(GetTextColor(box_->hDC()), kBlue);
}

TEST_F(PictureBoxTest, TextPaintsGlyphsOnly) {
  box_->put_BackColor(OleColor(kGreen));
  box_->put_ForeColor(OleColor(kRed));
  RECT r{0, 0, 59, 53};
  // A length of -1 means the text ends at its null character; the result is the text height, and 0
  // would mean failure.
  ASSERT_GT(DrawTextA(box_->hDC(), "Wg", -1, &r, DT_SINGLELINE), 0);
  bool sawRed = false;
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 30; ++x) sawRed = sawRed || GetPixel(box_->hDC(), x, y) == kRed;
  EXPECT_TRUE(sawRed);
  EXPECT_TRUE(PixelIs(box_->hDC(), 58, 52, kGreen));
}

TEST_F(PictureBoxTest, ShapesOnHdcAreOutlinesOnly) {
  const OwnedPen pen(CreatePen(PS_SOLID, 1, kRed));
  // Declared after the pen, so it is destroyed first and the pen is no longer selected when it is
  // deleted.
  const ScopedSelect select(box_->hDC(), pen.get());
  Rectangle(box_->hDC(), 2, 2, 20, 12);
  Ellipse(box_->hDC(), 30, 2, 50, 22);
  EXPECT_TRUE(PixelIs(box_->hDC(), 2, 2, kRed));
  // The points tested are inside the shapes: (10, 6) within the rectangle and (40, 12) at the
  // centre of the ellipse. The test selects no brush, so leaving them unfilled is up to the state
  // the box gives its DC.
  EXPECT_TRUE(PixelIs(box_->hDC(), 10, 6, kButtonFace));
  EXPECT_TRUE(PixelIs(box_->hDC(), 40, 12, kButtonFace));
}

TEST_F(PictureBoxTest, FontIsSelectedAndRealisedAgainOnChange) {
  const Ref<FontObject> initial = box_->get_Font();
  ASSERT_TRUE(initial);
  EXPECT_EQ(initial->get_Name(), "MS Sans Serif");
  EXPECT_EQ(GetCurrentObject(box_->hDC(), OBJ_FONT), HGDIOBJ(initial->Realize()));

  const Ref<FontObject> font = MakeRef<FontObject>();
  font->put_Name("Arial");
  box_->putref_Font(font);
  // The box keeps the very object it was given, not a copy, which is what lets later changes to
  // the font reach it.
  EXPECT_EQ(box_->get_Font().get(), font.get());
  EXPECT_EQ(GetCurrentObject(box_->hDC(), OBJ_FONT), HGDIOBJ(font->Realize()));

  // The font changes after it was handed over, and putref_Font is not called again. The box must
  // select the newly realised handle by itself, or the DC would keep the regular weight.
  font->put_Bold(VARIANT_TRUE);
  const HFONT bold = font->Realize();
  EXPECT_EQ(GetCurrentObject(box_->hDC(), OBJ_FONT), HGDIOBJ(bold));
  LOGFONTA lf = font->LogFont();
  EXPECT_EQ(lf.lfWeight, FW_BOLD);

  // The first font object no longer drives the box.
  initial->put_Italic(VARIANT_TRUE);
  EXPECT_EQ(GetCurrentObject(box_->hDC(), OBJ_FONT), HGDIOBJ(bold));
  EXPECT_EQ(test::ErrorOf([&] { box_->putref_Font(nullptr); }), kErrInvalidPropertyValue);
}

TEST_F(PictureBoxTest, ResizingKeepsThePixelsAtTheTopLeft) {
  box_->put_BackColor(OleColor(kGreen));
  SetPixelV(box_->hDC(), 2, 3, kRed);
  // 1500 and 1200 twips are 100 and 80 pixels. The old 59 x 53 pixels must survive both steps, and
  // the added strips and corner take BackColor.
  box_->put_Width(1500);
  box_->put_Height(1200);
  EXPECT_EQ(box_->PixelWidth(), 100);
  EXPECT_EQ(box_->PixelHeight(), 80);
  EXPECT_EQ(box_->get_Width(), 1500.0f);
  EXPECT_TRUE(PixelIs(box_->hDC(), 2, 3, kRed));
  EXPECT_TRUE(PixelIs(box_->hDC(), 99, 0, kGreen));
  EXPECT_TRUE(PixelIs(box_->hDC(), 0, 79, kGreen));
  EXPECT_TRUE(PixelIs(box_->hDC(), 99, 79, kGreen));
  // 1000 twips are 66.7 pixels, so 67, and read back as 1005.
  box_->put_Width(1000);
  EXPECT_EQ(box_->PixelWidth(), 67);
  EXPECT_EQ(box_->get_Width(), 1005.0f);
  // Negative and absurdly large heights are both refused, and the box stays at 80 pixels.
  EXPECT_EQ(test::ErrorOf([&] { box_->put_Height(-15); }), kErrInvalidPropertyValue);
  EXPECT_EQ(test::ErrorOf([&] { box_->put_Height(1e9f); }), kErrInvalidPropertyValue);
  EXPECT_EQ(box_->PixelHeight(), 80);
}

TEST_F(PictureBoxTest, RefreshIsCountedOnly) {
  SetPixelV(box_->hDC(), 0, 0, kRed);
  box_->Refresh();
  box_->Refresh();
  // Refresh must neither clear nor repaint: two calls raise the count to 2 and the red pixel
  // stays.
  EXPECT_EQ(box_->RefreshCount(), 2);
  EXPECT_TRUE(PixelIs(box_->hDC(), 0, 0, kRed));
}

TEST_F(PictureBoxTest, MembersByNameWithoutRegardToCase) {
  // Handles travel by name as 32-bit integers, so the expected value is cast the same way before
  // the comparison.
  const int32_t hdc = static_cast<int32_t>(box_->hDC().value);
  EXPECT_EQ(GetProperty(box_.get(), "hDC"), Variant(hdc));
  EXPECT_EQ(GetProperty(box_.get(), "hDc"), Variant(hdc));
  EXPECT_EQ(GetProperty(box_.get(), "hWnd"), Variant(static_cast<int32_t>(box_->hWnd().value)));
  EXPECT_EQ(GetProperty(box_.get(), "ScaleWidth"), Variant(885.0f));
  EXPECT_EQ(GetProperty(box_.get(), "Visible"), Variant(false));
  // Scale 3 is pixels and 1 is twips, so one pixel gives 15. In the next call 2540 HiMetric units
  // make one inch, which is 1440 twips.
  EXPECT_EQ(CallMethod(box_.get(), "ScaleX", 1.0f, int16_t{3}, int16_t{1}), Variant(15.0f));
  // Left out, the scales are HiMetric to the box's own twips.
  EXPECT_EQ(CallMethod(box_.get(), "ScaleY", 2540.0f), Variant(1440.0f));

  PutProperty(box_.get(), "BackColor", OleColor(kBlue));
  CallMethod(box_.get(), "Cls");
  EXPECT_TRUE(PixelIs(box_->hDC(), 0, 0, kBlue));
  const Ref<Picture> image = GetProperty(box_.get(), "Image").ToObjectOf<Picture>();
  ASSERT_TRUE(image);
  EXPECT_EQ(image->PixelWidth(), 59);
  // A set by reference stores the object itself, so the box returns the same pointer afterwards.
  PutPropertyRef(box_.get(), "Picture", image);
  EXPECT_EQ(box_->get_Picture().get(), image.get());
  // hDC can be read but not assigned, and a write is reported as a member that does not exist.
  EXPECT_EQ(test::ErrorOf([&] { PutProperty(box_.get(), "hDC", int32_t{1}); }), kErrMemberNotFound);
}

TEST(PictureBox, GoesWithItsSurfaceWithoutLeaks) {
  // The surface goes first: the box's window goes with it, and the box,
  // released afterwards, must still clean up quietly.
  OwnedWindow surface(CreateWindowEx(HWND{}, 0, 0, 20, 20));
  Ref<PictureBox> box = MakeRef<PictureBox>(surface.get(), 150.0f, 150.0f);
  // This extra reference keeps the font alive after the box is gone, which the last step depends
  // on.
  const Ref<FontObject> font = box->get_Font();
  // Destroying a parent window destroys its children, so the box loses its window while the object
  // itself is still referenced.
  surface.TryFree();
  EXPECT_FALSE(IsWindow(box->hWnd()));
  // The size was 10 pixels, so 0 shows that the box notices its window has gone and does not
  // report an old value.
  EXPECT_EQ(box->PixelWidth(), 0);
  box.reset();
  // Changing the font now would call into a destroyed box if the box had not stopped listening to
  // it on release.
  font->put_Bold(VARIANT_TRUE);
}

}  // namespace
}  // namespace sf::runtime
