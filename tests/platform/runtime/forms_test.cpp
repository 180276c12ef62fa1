// Tests of the forms run time: control painting, the frame, the text box,
// modal dialogs driven through the input queue, activation, and cleanup.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/gdi/gdi.h"
#include "platform/ole/picture.h"
#include "platform/runtime/form_classic_paint.h"
#include "platform/runtime/forms.h"
#include "platform/user/user.h"
#include "platform/user/user_owners.h"
#include "tests/platform/user/user_fixtures.h"
#include "tests/support/pixel_assert.h"

namespace sf::runtime {
namespace {

using test::PixelIs;

// Colours are written blue, green, red from the high byte down: 0x800000 is navy, and 0x0000FF
// further below is red.
constexpr Rgb kFace{0xC0C0C0};
constexpr Rgb kWhite{0xFFFFFF};
constexpr Rgb kBlack{0x000000};
constexpr Rgb kGrey{0x808080};
constexpr Rgb kLight{0xDFDFDF};  // COLOR_3DLIGHT of the classic scheme
constexpr Rgb kNavy{0x800000};   // COLOR_ACTIVECAPTION

// Pixels as twips, for laying out test forms in whole pixels.
constexpr float Px(int32_t pixels) { return static_cast<float>(pixels * kTwipsPerPixel); }

// A form of w x h client pixels.
void SizeForm(Form& form, int32_t w, int32_t h) {
  // Sizes the client area and not the window, so pixel coordinates in the tests do not depend on
  // the border style.
  form.put_ClientWidth(Px(w));
  form.put_ClientHeight(Px(h));
}

// Puts a line's end points, given in pixels.
void Place(Line& line, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  line.put_X1(Px(x1));
  line.put_Y1(Px(y1));
  line.put_X2(Px(x2));
  line.put_Y2(Px(y2));
}

// The smallest rectangle of area holding every pixel that is not back.
Rect InkBounds(HDC hdc, const Rect& area, Rgb back) {
  // Starts inside out, with left at the area's right edge and so on, so that the first ink pixel
  // sets all four sides. Right and bottom are exclusive, hence the + 1 below.
  Rect ink{area.right, area.bottom, area.left, area.top};
  for (int32_t y = area.top; y < area.bottom; ++y)
    for (int32_t x = area.left; x < area.right; ++x)
      if (GetPixel(hdc, x, y) != back) {
        ink.left = std::min(ink.left, x);
        ink.top = std::min(ink.top, y);
        ink.right = std::max(ink.right, x + 1);
        ink.bottom = std::max(ink.bottom, y + 1);
      }
  // If no pixel differed, the rectangle is still inside out; callers get a plain empty one to test
  // with IsEmpty.
  return ink.IsEmpty() ? Rect{} : ink;
}

// Each comparison adds 0 or 1, so the sum is the number of pixels of exactly this colour.
int32_t CountPixels(HDC hdc, const Rect& area, Rgb color) {
  int32_t count = 0;
  for (int32_t y = area.top; y < area.bottom; ++y)
    for (int32_t x = area.left; x < area.right; ++x) count += GetPixel(hdc, x, y) == color;
  return count;
}

// Compares by offset from each rectangle's own top left corner. The size comes from ra alone, so
// rb must be at least as large.
bool SamePixels(HDC a, const Rect& ra, HDC b, const Rect& rb) {
  for (int32_t y = 0; y < ra.Height(); ++y)
    for (int32_t x = 0; x < ra.Width(); ++x)
      if (GetPixel(a, ra.left + x, ra.top + y) != GetPixel(b, rb.left + x, rb.top + y)) return false;
  return true;
}

// Runs f and returns the number of the AutomationError it raises, or 0 if it raises nothing. Other
// exceptions pass through and fail the test.
int32_t ErrorNumberOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const AutomationError& e) {
    return e.Number();
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Painting
// ---------------------------------------------------------------------------

// Two buttons (the left one the Default button) and an etched separator
// of a grey line over a two-pixel white one.
class ButtonAndLineForm : public ::testing::Test {
 protected:
  ButtonAndLineForm() : form_("frmTest") {
    SizeForm(form_, 100, 60);
    auto& ok = form_.Add<CommandButton>("cmdOK");
    ok.Move(Px(10), Px(10), Px(40), Px(20));
    ok.put_Default(true);
    auto& other = form_.Add<CommandButton>("cmdOther");
    other.Move(Px(55), Px(10), Px(40), Px(20));
    // Both separator lines share the name Line1 and differ by index, as members of a control array
    // do.
    auto& grey = form_.Add<Line>("Line1", 1);
    Place(grey, 5, 40, 95, 40);
    grey.put_BorderColor(Rgb{0x808080});
    grey.put_BorderStyle(vbBSInsideSolid);
    auto& white = form_.Add<Line>("Line1", 0);
    Place(white, 5, 41, 95, 41);
    white.put_BorderColor(Rgb{0xFFFFFF});
    // A two-pixel line on row 41 covers rows 41 and 42, directly under the grey one on row 40.
    white.put_BorderWidth(2);
  }
  Form form_;
};

TEST_F(ButtonAndLineForm, ButtonFacesAndLinesHaveTheirExactPixels) {
  form_.RenderClientArea();
  // The first button covers x 10 to 49 and y 10 to 29, since 10 + 40 - 1 = 49. Its black frame
  // pushes the raised edge one pixel inwards, so its highlight starts at (11, 11), while the other
  // button's starts at its very corner, (55, 10).
  static const test::ExpectedPixel pixels[] = {
      // The default button: the black frame, then the raised edge.
      {10, 10, kBlack, "default frame, top-left"},
      {49, 29, kBlack, "default frame, bottom-right"},
      {11, 11, kWhite, "default button highlight"},
      {47, 11, kWhite, "default button highlight, top row end"},
      {48, 11, kBlack, "default button dark shadow owns the top-right corner"},
      {11, 28, kBlack, "default button dark shadow owns the bottom-left corner"},
      {12, 12, kLight, "default button inner light"},
      {47, 27, kGrey, "default button inner shadow"},
      {14, 14, kFace, "default button face"},
      // The other button: no frame.
      {55, 10, kWhite, "button highlight, top-left"},
      {93, 10, kWhite, "button highlight, top row end"},
      {94, 10, kBlack, "button top-right corner"},
      {94, 29, kBlack, "button bottom-right"},
      {55, 29, kBlack, "button bottom-left corner"},
      {56, 11, kLight, "button inner light"},
      {93, 28, kGrey, "button inner shadow"},
      {58, 13, kFace, "button face"},
      // The separator: grey on row 40, white on rows 41 and 42, the end
      // points left out.
      {5, 40, kGrey, "grey line start"},
      {94, 40, kGrey, "grey line last pixel"},
      {95, 40, kFace, "grey line end point"},
      {4, 40, kFace, "before the grey line"},
      {50, 39, kFace, "above the grey line"},
      {50, 41, kWhite, "white line, first row"},
      {50, 42, kWhite, "white line, second row"},
      {50, 43, kFace, "below the white line"},
      {95, 41, kFace, "white line end point"},
  };
  EXPECT_TRUE(test::PixelsAre(form_.hDC(), pixels));
}

TEST_F(ButtonAndLineForm, ButtonCaptionIsCentredInTheFace) {
  form_.Get<CommandButton>("cmdOther").put_Caption("OK");
  form_.RenderClientArea();
  // The button without the Default frame is used, so only the two-pixel raised edge comes off each
  // side: 55 + 2 = 57 to 95 - 2 = 93, and 10 + 2 = 12 to 30 - 2 = 28.
  const Rect face{57, 12, 93, 28};
  const Rect ink = InkBounds(form_.hDC(), face, kFace);
  ASSERT_FALSE(ink.IsEmpty());
  // Centring rounds down, so the margins differ by at most one pixel.
  EXPECT_LE(std::abs((ink.left - face.left) - (face.right - ink.right)), 1);
  // The vertical check allows one pixel more, because the ink is measured and not the line's
  // height: capitals leave the space for descenders empty.
  EXPECT_LE(std::abs((ink.top - face.top) - (face.bottom - ink.bottom)), 2);
}

TEST_F(ButtonAndLineForm, FocusMovesTheDefaultFrameAndDrawsTheFocusRectangle) {
  form_.Show();
  // The first button took the focus on activation; Tab moves it on.
  ASSERT_EQ(form_.ActiveControl(), &form_.Get<CommandButton>("cmdOK"));
  // Input is only queued here; ProcessInput carries it out, so the focus has not moved until the
  // next line has run.
  form_.Input().PressTab();
  form_.ProcessInput();
  ASSERT_EQ(form_.ActiveControl(), &form_.Get<CommandButton>("cmdOther"));
  const HDC dc = form_.hDC();
  EXPECT_TRUE(PixelIs(dc, 10, 10, kWhite)) << "the Default button gave up its frame";
  EXPECT_TRUE(PixelIs(dc, 55, 10, kBlack)) << "the focused button wears it";
  // The focus rectangle: every other pixel, on the even squares.
  EXPECT_TRUE(PixelIs(dc, 59, 14, kFace));
  // The rectangle starts four pixels inside the button's corner, at (59, 14). A pixel is black
  // where x + y is even: 60 + 14 = 74 is drawn, 59 + 14 = 73 is not.
  EXPECT_TRUE(PixelIs(dc, 60, 14, kBlack));
  EXPECT_TRUE(PixelIs(dc, 61, 14, kFace));
  EXPECT_TRUE(PixelIs(dc, 59, 15, kBlack));
  form_.Unload();
}

TEST(FormLayers, GraphicalControlsLieBeneathWindowedOnes) {
  Form form("frmLayers");
  SizeForm(form, 40, 40);
  auto& picture = form.Add<FormPictureBox>("picBox");
  picture.Move(Px(0), Px(0), Px(20), Px(20));
  picture.put_BorderStyle(vbBSNone);
  // Red, to tell the box apart from both the form's face and the black line.
  picture.put_BackColor(Rgb{0x0000FF});
  // Added later, but a line is drawn on the form itself, under the box.
  auto& line = form.Add<Line>("linOver");
  Place(line, 0, 5, 40, 5);
  form.RenderClientArea();
  EXPECT_TRUE(PixelIs(form.hDC(), 10, 5, Rgb{0x0000FF}));
  // Outside the 20-pixel box the line does show, which proves that it was drawn and merely covered
  // at x 10.
  EXPECT_TRUE(PixelIs(form.hDC(), 30, 5, kBlack));
}

TEST(FormFrame, FixedDialogFrameAndTitleBar) {
  Form form("frmFrame");
  SizeForm(form, 120, 20);
  form.put_BorderStyle(vbFixedDouble);
  form.put_Caption("Title");
  form.put_BackColor(Rgb{0x00FF00});
  // Across, 3 pixels of frame on each side: 120 + 6 = 126. Down, 3 of frame, 18 of title bar, 1
  // line under it, the 20 client rows and 3 of frame: 45.
  ASSERT_EQ(form.FrameSize(), (Size{126, 45}));
  form.Show();
  const HBITMAP image = form.RenderWithFrame();
  // GetPixel reads from a device context, so the framed image is looked at through a canvas on its
  // bitmap.
  const MemoryCanvas canvas(image);
  ASSERT_TRUE(canvas.ok());
  const HDC dc = canvas.dc();
  // The title bar spans x 3 to 122. Two pixels in from its right end, a button 16 wide covers x
  // 105 to 120; two pixels down from row 3, a height of 14 covers rows 5 to 18.
  static const test::ExpectedPixel pixels[] = {
      {0, 0, kLight, "outer edge, top-left"},
      {125, 44, kBlack, "outer edge, bottom-right"},
      {1, 1, kWhite, "inner edge, top-left"},
      {124, 43, kGrey, "inner edge, bottom-right"},
      {2, 2, kFace, "frame fill"},
      {3, 3, kNavy, "title bar of the active form"},
      {3, 20, kNavy, "title bar, last row"},
      {3, 21, kFace, "the line under the title bar"},
      {3, 22, Rgb{0x00FF00}, "client area, top-left"},
      {122, 41, Rgb{0x00FF00}, "client area, bottom-right"},
      // The close button, 16 x 14 two pixels inside the bar's right end.
      {105, 5, kWhite, "close button highlight"},
      {120, 18, kBlack, "close button dark shadow"},
  };
  EXPECT_TRUE(test::PixelsAre(dc, pixels));
  // The caption's text is drawn in white on the bar, from its left end.
  const Rect ink = InkBounds(dc, {3, 3, 100, 21}, kNavy);
  EXPECT_GE(ink.left, 5);
  EXPECT_LT(ink.left, 8);
  EXPECT_GT(CountPixels(dc, ink, kWhite), 0);
}

TEST(FormFrame, InactiveFormHasTheInactiveTitleBar) {
  Form form("frmInactive");
  SizeForm(form, 60, 20);
  form.put_BorderStyle(vbFixedDouble);
  form.Show();
  // The form is shown first, so that it is active and has an activation to lose; the grey bar then
  // comes from the switch and not from never having been shown.
  form.Input().SwitchAway();
  form.ProcessInput();
  const MemoryCanvas canvas(form.RenderWithFrame());
  EXPECT_TRUE(PixelIs(canvas.dc(), 3, 3, kGrey));
}

TEST(FormFrame, TitleBarShowsTheIconAtHalfSize) {
  // Red, and transparent (black under a set mask bit) on its right half.
  test::ScopedIcon icon(
      32, 32, [](int x, int) { return test::Word(x >= 16 ? kBlack : Rgb{0x0000FF}); },
      [](int x, int) { return x >= 16; });
  Form form("frmIcon");
  SizeForm(form, 120, 20);
  form.put_BorderStyle(vbFixedDouble);
  form.putref_Icon(CreatePictureFromIcon(icon.get(), false));
  // This form is never shown, so it is drawn with the inactive, grey title bar; RenderWithFrame
  // needs no Show.
  const MemoryCanvas canvas(form.RenderWithFrame());
  // The icon sits at (4, 4): red where its mask is opaque (its left half,
  // halved to 8 pixels), the bar's colour elsewhere.
  EXPECT_TRUE(PixelIs(canvas.dc(), 4, 4, Rgb{0x0000FF}));
  // Halved, the icon covers 4 to 19 in both directions. Its opaque left half ends at column 11, so
  // this is the last red pixel of the last row, and column 12 belongs to the transparent half.
  EXPECT_TRUE(PixelIs(canvas.dc(), 11, 19, Rgb{0x0000FF}));
  EXPECT_TRUE(PixelIs(canvas.dc(), 12, 4, kGrey)) << "inactive bar behind the transparent half";
}

// ---------------------------------------------------------------------------
// Labels
// ---------------------------------------------------------------------------

class LabelTest : public ::testing::Test {
 protected:
  // The form is green and the labels are white, so a pixel tells whether the label's back or the
  // form shows.
  LabelTest() : form_("frmLabel") {
    SizeForm(form_, 200, 80);
    form_.put_BackColor(Rgb{0x00FF00});
  }
  Label& AddLabel(int32_t width, int32_t height, std::string caption) {
    // The number of controls so far makes each name unique: the first label is lbl0, the second
    // lbl1. Labels sit at the origin, so label and form coordinates are the same.
    auto& label = form_.Add<Label>("lbl" + std::to_string(form_.Controls().size()));
    label.Move(0, 0, Px(width), Px(height));
    label.put_Caption(std::move(caption));
    label.put_BackColor(Rgb{0xFFFFFF});
    return label;
  }
  Form form_;
};

TEST_F(LabelTest, WrapsAtSpacesToItsWidth) {
  Label& label = AddLabel(200, 80, "Wrapping words");
  form_.RenderClientArea();
  const Rect wide = InkBounds(form_.hDC(), {0, 0, 200, 80}, kWhite);
  // Narrow enough for one word a line: the second word moves down.
  label.put_Width(Px(wide.right - 20));
  form_.RenderClientArea();
  const Rect narrow = InkBounds(form_.hDC(), {0, 0, wide.right - 20, 80}, kWhite);
  ASSERT_FALSE(wide.IsEmpty());
  // The bound is one and a half times the height of a single line. If one line's ink is 12 pixels
  // high, the wrapped text must exceed 18, which a small change in the ink of one line would not
  // reach.
  EXPECT_GT(narrow.bottom - narrow.top, 3 * (wide.bottom - wide.top) / 2) << "two lines are taller than one";
  EXPECT_LT(narrow.right, wide.right);
}

TEST_F(LabelTest, AlignmentPlacesTheText) {
  static const struct {
    int16_t alignment;
    const char* name;
  } cases[] = {{vbLeftJustify, "left"}, {vbRightJustify, "right"}, {vbCenter, "centre"}};
  Label& label = AddLabel(200, 30, "Text");
  for (const auto& c : cases) {
    label.put_Alignment(c.alignment);
    form_.RenderClientArea();
    const Rect ink = InkBounds(form_.hDC(), {0, 0, 200, 30}, kWhite);
    ASSERT_FALSE(ink.IsEmpty()) << c.name;
    const int32_t leftMargin = ink.left;
    const int32_t rightMargin = 200 - ink.right;
    // The error is the margin on the side the text should touch or, for centred text, the
    // difference between both margins. Ink from 80 to 118 in 200 pixels leaves 80 and 82, which is
    // off by 2 and just passes.
    const int32_t offBy = c.alignment == vbLeftJustify    ? leftMargin
                          : c.alignment == vbRightJustify ? rightMargin
                                                          : std::abs(leftMargin - rightMargin);
    EXPECT_LE(offBy, 2) << c.name << ": margins " << leftMargin << " and " << rightMargin;
  }
}

TEST_F(LabelTest, TransparentBackShowsTheForm) {
  // Without a caption no text can cover the pixel at (10, 10), so it shows the label's back or
  // what lies behind it.
  Label& label = AddLabel(50, 20, "");
  form_.RenderClientArea();
  EXPECT_TRUE(PixelIs(form_.hDC(), 10, 10, kWhite));
  label.put_BackStyle(vbTransparent);
  form_.RenderClientArea();
  EXPECT_TRUE(PixelIs(form_.hDC(), 10, 10, Rgb{0x00FF00}));
}

// ---------------------------------------------------------------------------
// Text boxes
// ---------------------------------------------------------------------------

// Ten numbered lines, one per source line.
std::string NumberedLines(int first, int last) {
  std::string text;
  for (int i = first; i <= last; ++i) {
    // The break goes before every line but the first. A break at the end would open one more,
    // empty line, and LineCount would no longer equal last - first + 1.
    if (!text.empty()) text += "\r\n";
    text += "Line " + std::to_string(i);
  }
  return text;
}

// Adds a box of 100 by 60 pixels at the origin, multi-line and with a vertical scroll bar. The
// scrolling tests below read pixels at fixed places that follow from this size and position.
TextBox& AddScrollingBox(Form& form, const std::string& name, std::string text) {
  auto& box = form.Add<TextBox>(name);
  box.Move(0, 0, Px(100), Px(60));
  box.put_MultiLine(true);
  box.put_ScrollBars(vbVertical);
  box.put_Text(std::move(text));
  return box;
}

TEST(TextBoxTest, LockedBoxIgnoresTypingButUnlockedOneTakesIt) {
  Form form("frmType");
  SizeForm(form, 120, 80);
  auto& box = form.Add<TextBox>("txtThanks");
  box.put_MultiLine(true);
  box.put_Text("Special Thanks");
  box.put_Locked(true);
  auto& ok = form.Add<CommandButton>("cmdOK");
  // ShowModal returns once the form is closed, so the queued input has to end with a click on this
  // button.
  ok.OnClick = [&] { form.Unload(); };
  std::string seenWhileShown;
  form.Input().Click("txtThanks");
  form.Input().Type("abc\b\b");
  form.Input().PressEnter();  // no Default button: a new line, but locked
  // The text is read while the dialog is still open, so a change that unloading might undo would
  // be noticed.
  form.Input().Snapshot([&](Form& f) { seenWhileShown = f.Get<TextBox>("txtThanks").get_Text(); });
  form.Input().Click("cmdOK");
  form.ShowModal();
  EXPECT_EQ(seenWhileShown, "Special Thanks");
  EXPECT_EQ(box.get_Text(), "Special Thanks");

  box.put_Locked(false);
  box.put_Text("ab");
  // One backspace takes a whole character, be it the two bytes of a UTF-8 letter or the pair \r\n.
  // Backspaces beyond the start of the text do nothing, and other control characters are ignored.
  static const struct {
    const char* typed;
    const char* expected;
  } cases[] = {
      {"c", "abc"},     {"\b", "a"},          {"\b\b\b", ""},     {"x\r\ny", "abx\r\ny"},
      {"\r\n\b", "ab"}, {"\xC3\xA9\b", "ab"}, {"\x01\x7F", "ab"}, {"d\xC3\xA9", "abd\xC3\xA9"},
  };
  for (const auto& c : cases) {
    // Every case starts again from "ab", with the typing added at the end.
    box.put_Text("ab");
    box.TypeText(c.typed);
    EXPECT_EQ(box.get_Text(), c.expected) << "typed " << c.typed;
  }
  box.put_MultiLine(false);
  box.put_Text("ab");
  // The \r\n is swallowed and only the c arrives; the characters after a refused one are still
  // taken.
  box.TypeText("\r\nc");
  EXPECT_EQ(box.get_Text(), "abc") << "a single-line box takes no new line";
}

TEST(TextBoxTest, LongTextScrollsWithinItsRange) {
  Form form("frmScroll");
  SizeForm(form, 120, 80);
  TextBox& box = AddScrollingBox(form, "txtLong", NumberedLines(0, 9));
  ASSERT_EQ(box.LineCount(), 10);
  // How many lines fit depends on the font, so the test asks the box for it and only requires that
  // not all ten fit.
  const int32_t visible = box.VisibleLineCount();
  ASSERT_GT(visible, 0);
  ASSERT_LT(visible, 10);
  // Each step scrolls on from where the one before stopped. A negative expectedTop counts from the
  // last possible top line: -1 is that line itself and -2 the one above it.
  static const struct {
    int32_t lines;
    int32_t expectedTop;
  } steps[] = {{1, 1}, {2, 3}, {100, -1}, {-1, -2}, {-100, 0}};
  for (const auto& s : steps) {
    form.Input().Scroll("txtLong", s.lines);
    form.Show();
    form.ProcessInput();
    const int32_t last = 10 - visible;
    // With 4 lines visible the last top line is 10 - 4 = 6, so -1 becomes 6 + 1 - 1 = 6 and -2
    // becomes 5.
    const int32_t expected = s.expectedTop >= 0 ? s.expectedTop : last + 1 + s.expectedTop;
    EXPECT_EQ(box.TopLine(), expected) << "after scrolling by " << s.lines;
  }
}

TEST(TextBoxTest, ScrolledBoxShowsTheLaterLinesFromItsTop) {
  // A box scrolled by three lines shows what a box holding the text from
  // its fourth line shows unscrolled.
  Form scrolled("frmScrolled");
  Form reference("frmReference");
  SizeForm(scrolled, 120, 80);
  SizeForm(reference, 120, 80);
  TextBox& box = AddScrollingBox(scrolled, "txt", NumberedLines(0, 9));
  AddScrollingBox(reference, "txt", NumberedLines(3, 9));
  box.ScrollBy(3);
  // If the scroll were cut short, the two boxes would start at different lines and the comparison
  // below would mean nothing.
  ASSERT_EQ(box.TopLine(), 3);
  scrolled.RenderClientArea();
  reference.RenderClientArea();
  // The text area: inside the border, left of the scroll bar.
  const Rect text{2, 2, 100 - 2 - kScrollBarWidth, 58};
  EXPECT_TRUE(SamePixels(scrolled.hDC(), text, reference.hDC(), text))
      << test::SaveTestPicture(scrolled.hDC(), "forms_scrolled") << " "
      << test::SaveTestPicture(reference.hDC(), "forms_reference");
  // Two blank boxes would also match, so the text area must hold some ink.
  EXPECT_FALSE(InkBounds(scrolled.hDC(), text, kWhite).IsEmpty());
}

TEST(TextBoxTest, ScrollBarShowsTheThumbOnlyWhenThereIsSomethingToScroll) {
  Form form("frmBar");
  SizeForm(form, 120, 80);
  TextBox& box = AddScrollingBox(form, "txt", "Short");
  form.RenderClientArea();
  // The bar: x 82..98, y 2..58; its track starts below the 16-pixel arrow.
  const HDC dc = form.hDC();
  EXPECT_TRUE(PixelIs(dc, 82, 2, kWhite)) << "up arrow highlight";
  EXPECT_TRUE(PixelIs(dc, 82, 18, kWhite)) << "track half-tone, even square";
  EXPECT_TRUE(PixelIs(dc, 83, 18, kFace)) << "track half-tone, odd square";
  EXPECT_TRUE(PixelIs(dc, 83, 19, kWhite)) << "track half-tone, next row";

  // Thirty lines are more than the box can show, so now a thumb appears on the track.
  box.put_Text(NumberedLines(0, 29));
  form.RenderClientArea();
  EXPECT_TRUE(PixelIs(dc, 84, 19, kLight)) << "the thumb's raised edge at the top of the track";
  box.ScrollBy(1000);
  form.RenderClientArea();
  // The bare track shows here again: 84 + 19 = 103 is odd, which is a square in the face colour.
  EXPECT_TRUE(PixelIs(dc, 84, 19, kFace)) << "the thumb moved down";
  // The bar ends at row 58 and its lower arrow takes 16, so the track's last row is 41. Scrolling
  // by 1000 stops at the end, with the thumb's lower right corner at (97, 41).
  EXPECT_TRUE(PixelIs(dc, 97, 41, kBlack)) << "the thumb's dark shadow at the end of the track";
}

// A press on the bar scrolls as the bar is drawn: a line on an arrow, a
// page on the track beside the thumb, nothing on the thumb or elsewhere.
TEST(TextBoxTest, APressOnTheScrollBarScrollsByWhatItHits) {
  Form form("frmPress");
  SizeForm(form, 120, 80);
  TextBox& box = AddScrollingBox(form, "txt", NumberedLines(0, 29));
  const int32_t page = box.VisibleLineCount();
  ASSERT_GT(page, 1);
  // The bar: x 82..98, y 2..58; the arrows 16 pixels high; at the top the
  // thumb starts the track (y 18).
  static const struct {
    int32_t x, y;
    bool atEnd;
    int32_t lines;  // kPage for a page
  } cases[] = {
      {90, 5, false, -1},  {90, 17, false, -1}, {90, 42, false, 1}, {97, 57, false, 1},
      {90, 19, false, 0},  {90, 40, false, 99}, {81, 30, false, 0}, {98, 30, false, 0},
      {90, 20, true, -99}, {90, 5, true, -1},   {50, 30, true, 0},
  };
  for (const auto& c : cases) {
    box.ScrollBy(c.atEnd ? 1000 : -1000);
    const int32_t expected = c.lines == 99 ? page : c.lines == -99 ? -page : c.lines;
    EXPECT_EQ(box.ScrollBarPress(c.x, c.y), expected)
        << "(" << c.x << ", " << c.y << ")" << (c.atEnd ? " at the end" : "");
  }
  box.put_Text("Short");
  EXPECT_EQ(box.ScrollBarPress(90, 5), 0) << "nothing to scroll";
}

TEST(ScrollThumbTest, LengthAndPosition) {
  static const struct {
    int32_t total, visible, first;
    ThumbRun expected;
  } cases[] = {
      {10, 10, 0, {0, 0}},     // nothing to scroll
      {1, 5, 0, {0, 0}},       // nothing to scroll
      {20, 5, 0, {16, 26}},    // a quarter of the 40-pixel track, at its top
      {20, 5, 15, {46, 56}},   // at its end
      {20, 5, 100, {46, 56}},  // beyond the end is the end
      {20, 5, 5, {26, 36}},    // a third of the way
      {1000, 5, 0, {16, 24}},  // never shorter than 8
  };
  for (const auto& c : cases) {
    const ThumbRun thumb = ScrollThumb(16, 56, {c.total, c.visible, c.first});
    EXPECT_EQ(thumb.begin, c.expected.begin) << c.total << " " << c.visible << " " << c.first;
    EXPECT_EQ(thumb.end, c.expected.end) << c.total << " " << c.visible << " " << c.first;
  }
  // This track has 4 pixels, less than the smallest thumb of 8, so the result is the same empty
  // run as when there is nothing to scroll.
  EXPECT_EQ(ScrollThumb(16, 20, {20, 5, 0}).end, 0) << "no room for a thumb";
}

// ---------------------------------------------------------------------------
// Picture boxes and lines
// ---------------------------------------------------------------------------

TEST(FormPictureBoxTest, AutoSizeTakesThePictureSizeAndDrawsItAtTheOrigin) {
  // A blue icon whose last two rows, 30 and 31, are transparent.
  test::ScopedIcon icon(
      32, 32, [](int, int y) { return test::Word(y >= 30 ? kBlack : Rgb{0xFF0000}); },
      [](int, int y) { return y >= 30; });
  Form form("frmPicture");
  SizeForm(form, 100, 100);
  form.put_BackColor(Rgb{0x00FF00});
  auto& box = form.Add<FormPictureBox>("picIcon");
  box.Move(Px(16), Px(16), Px(10), Px(10));
  box.put_BorderStyle(vbBSNone);
  box.put_AutoSize(true);
  // The box was laid out 10 pixels square; with AutoSize on, putting the picture resizes it to the
  // icon's 32.
  box.putref_Picture(CreatePictureFromIcon(icon.get(), false));
  EXPECT_EQ(box.get_Width(), Px(32));
  EXPECT_EQ(box.get_Height(), Px(32));
  box.put_BorderStyle(vbFixedSingle);
  EXPECT_EQ(box.get_Width(), Px(36)) << "the border adds two pixels on each side";
  // The border goes again before drawing, so that the picture starts exactly at the box's corner,
  // (16, 16).
  box.put_BorderStyle(vbBSNone);
  form.RenderClientArea();
  EXPECT_TRUE(PixelIs(form.hDC(), 16, 16, Rgb{0xFF0000}));
  // The last opaque pixel: 16 + 31 = 47 across and 16 + 29 = 45 down. One row lower the mask is
  // transparent and shows the box's own back colour, not the green of the form.
  EXPECT_TRUE(PixelIs(form.hDC(), 47, 45, Rgb{0xFF0000}));
  EXPECT_TRUE(PixelIs(form.hDC(), 47, 46, kFace)) << "the back colour behind the transparent rows";
  EXPECT_TRUE(PixelIs(form.hDC(), 48, 16, Rgb{0x00FF00})) << "outside the box";
}

TEST(FormPictureBoxTest, PictureIsClippedToTheBox) {
  test::ScopedIcon icon(
      32, 32, [](int, int) { return test::Word(Rgb{0xFF0000}); }, [](int, int) { return false; });
  Form form("frmClip");
  SizeForm(form, 60, 60);
  auto& box = form.Add<FormPictureBox>("picSmall");
  // The box covers 10 to 21 in both directions and has no AutoSize, so the 32-pixel icon is larger
  // than the room inside the border. Uncut, it would reach past x 25.
  box.Move(Px(10), Px(10), Px(12), Px(12));
  box.putref_Picture(CreatePictureFromIcon(icon.get(), false));
  form.RenderClientArea();
  EXPECT_TRUE(PixelIs(form.hDC(), 12, 12, Rgb{0xFF0000})) << "inside the border";
  EXPECT_TRUE(PixelIs(form.hDC(), 21, 21, kWhite)) << "the border's highlight";
  EXPECT_TRUE(PixelIs(form.hDC(), 25, 12, kFace)) << "the icon is cut at the box";
}

// A dashed line sets a subset of the pixels of the solid line between the
// same points, and exactly as many as its pattern draws.
TEST(LineTest, DashedLinesFollowTheSolidLinesPixels) {
  constexpr int kSize = 64;
  const struct {
    int16_t style;
    int32_t period;
    int32_t drawn;  // per period
  } styles[] = {{2, 24, 18}, {3, 6, 3}, {4, 24, 12}, {5, 24, 15}};
  // Each case is seeded with its own number, so a failure reported as case n can be run again
  // alone. n % 4 gives each of the four styles 50 cases.
  for (int n = 0; n < 200; ++n) {
    std::mt19937 random(static_cast<uint32_t>(n));
    // The range reaches 8 pixels beyond the form on each side, so that lines cut by the edges are
    // tried too.
    std::uniform_int_distribution<int32_t> coordinate(-8, kSize + 8);
    const auto& style = styles[n % 4];
    Form solid("frmSolid");
    Form dashed("frmDashed");
    SizeForm(solid, kSize, kSize);
    SizeForm(dashed, kSize, kSize);
    const int32_t x1 = coordinate(random), y1 = coordinate(random);
    const int32_t x2 = coordinate(random), y2 = coordinate(random);
    for (Form* form : {&solid, &dashed}) {
      auto& line = form->Add<Line>("lin");
      Place(line, x1, y1, x2, y2);
      // Apart from this style the two lines are the same, so any black pixel of the dashed one
      // must also be black in the solid one.
      if (form == &dashed) line.put_BorderStyle(style.style);
      form->RenderClientArea();
    }
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x)
        if (GetPixel(dashed.hDC(), x, y) == kBlack) {
          // This checks one direction only. Gaps are not noticed here; the count below makes sure
          // that the right number of pixels is set.
          ASSERT_EQ(GetPixel(solid.hDC(), x, y), kBlack) << "case " << n << ": (" << x << ", " << y << ")";
        }
    // Lines wholly inside the bitmap can be counted.
    const bool inside = std::min({x1, y1, x2, y2}) >= 0 && std::max({x1, y1, x2, y2}) < kSize;
    // A line that leaves the bitmap loses pixels that cannot be counted, so it is checked only
    // against the solid line.
    if (!inside) continue;
    // A line sets one pixel per step along its longer axis and leaves out the end point. From (5,
    // 5) to (35, 20) that is 30 pixels, and a line of no length sets none.
    const int32_t length = std::max(std::abs(x2 - x1), std::abs(y2 - y1));
    int32_t expected = 0;
    for (int32_t i = 0; i < length; ++i) {
      const int32_t at = i % style.period;
      // The position within the period decides whether a pixel is drawn. In style 4, 30 pixels are
      // one full period of 24 with 9 + 3 drawn, then 6 more that all lie in the first dash: 18
      // together.
      const bool on = style.style == 2   ? at < 18
                      : style.style == 3 ? at < 3
                      : style.style == 4 ? (at < 9 || (at >= 15 && at < 18))
                                         : (at < 9 || (at >= 12 && at < 15) || (at >= 18 && at < 21));
      expected += on;
    }
    int32_t count = 0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) count += GetPixel(dashed.hDC(), x, y) == kBlack;
    EXPECT_EQ(count, expected) << "case " << n;
  }
}

TEST(LineTest, WideLinesStackAcrossTheLongerAxis) {
  // The strokes grow around row 20, and an even width puts the extra one below it: width 2 covers
  // rows 20 and 21, width 4 covers 19 to 22.
  static const struct {
    int32_t width;
    int32_t firstRow, lastRow;  // of a horizontal line on row 20
  } cases[] = {{1, 20, 20}, {2, 20, 21}, {3, 19, 21}, {4, 19, 22}};
  for (const auto& c : cases) {
    Form form("frmWide");
    SizeForm(form, 40, 40);
    auto& line = form.Add<Line>("lin");
    Place(line, 5, 20, 35, 20);
    line.put_BorderWidth(static_cast<int16_t>(c.width));
    auto& vertical = form.Add<Line>("linV");
    Place(vertical, 10, 5, 10, 15);
    vertical.put_BorderWidth(static_cast<int16_t>(c.width));
    form.RenderClientArea();
    // The areas are split at row 16, so each holds just one of the lines: the vertical one ends
    // above row 15, and the widest horizontal one starts at row 19.
    const Rect rows = InkBounds(form.hDC(), {0, 16, 40, 26}, kFace);
    EXPECT_EQ(rows, (Rect{5, c.firstRow, 35, c.lastRow + 1})) << "width " << c.width;
    // A vertical line stacks its strokes to the right in the same order.
    const Rect columns = InkBounds(form.hDC(), {0, 0, 40, 16}, kFace);
    // The row offsets of the horizontal line are carried over to column 10. For width 4 the left
    // side is 10 + 19 - 20 = 9 and the right side 10 + 22 - 20 + 1 = 13, so columns 9 to 12.
    EXPECT_EQ(columns, (Rect{10 + c.firstRow - 20, 5, 10 + c.lastRow - 20 + 1, 15})) << "width " << c.width;
  }
}

// ---------------------------------------------------------------------------
// Property checks and control names
// ---------------------------------------------------------------------------

TEST(FormPropertiesTest, RefusedValuesRaiseAndChangeNothing) {
  Form form("frmChecks");
  auto& label = form.Add<Label>("lbl");
  auto& box = form.Add<TextBox>("txt");
  auto& line = form.Add<Line>("lin");
  test::ScopedBitmap bitmap(CreateBitmap(4, 4, 1, 32, nullptr));
  // A valid picture, but of the wrong kind for an icon, so the refusal is about its type and not
  // about a missing picture.
  const Ref<Picture> bitmapPicture = CreatePictureFromBitmap(bitmap.get(), false);
  const struct {
    std::function<void()> put;
    int32_t number;
    const char* what;
  } cases[] = {
      {[&] { label.put_Alignment(3); }, kErrInvalidPropertyValue, "label alignment 3"},
      {[&] { label.put_BackStyle(2); }, kErrInvalidPropertyValue, "label back style 2"},
      {[&] { label.put_BorderStyle(-1); }, kErrInvalidPropertyValue, "label border style -1"},
      {[&] { label.put_ForeColor(OleColor{0x01000000}); }, kErrInvalidPropertyValue, "palette colour"},
      {[&] { label.put_Width(-1); }, kErrInvalidPropertyValue, "negative width"},
      {[&] { label.put_Left(1e12f); }, kErrOverflow, "left beyond 32-bit pixels"},
      {[&] { label.putref_Font(nullptr); }, kErrInvalidPropertyValue, "font Nothing"},
      {[&] { box.put_ScrollBars(4); }, kErrInvalidPropertyValue, "scroll bars 4"},
      {[&] { line.put_BorderWidth(0); }, kErrInvalidPropertyValue, "border width 0"},
      {[&] { line.put_BorderStyle(7); }, kErrInvalidPropertyValue, "line style 7"},
      {[&] { form.put_BorderStyle(6); }, kErrInvalidPropertyValue, "form border style 6"},
      {[&] { form.putref_Icon(bitmapPicture); }, kErrInvalidPropertyValue, "a bitmap as the icon"},
      {[&] { form.put_ClientWidth(-15); }, kErrInvalidPropertyValue, "negative client width"},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorNumberOf(c.put), c.number) << c.what;
  // Nothing else has set these properties, so each must still have its default after the refusals.
  // The width of 1215 twips is 81 pixels.
  EXPECT_EQ(label.get_Alignment(), vbLeftJustify);
  EXPECT_EQ(label.get_Width(), 1215);
  EXPECT_EQ(label.get_Left(), 0);
  EXPECT_EQ(line.get_BorderWidth(), 1);
  // The icon is still an empty picture object and not null, so its type can be asked for.
  EXPECT_EQ(form.get_Icon()->Type(), PICTYPE_NONE);
}

TEST(FormPropertiesTest, ControlNamesAndArrays) {
  Form form("frmNames");
  auto& first = form.Add<Line>("Line1", 0);
  auto& second = form.Add<Line>("Line1", 1);
  form.Add<Label>("lblTitle");
  EXPECT_EQ(form.Find("line1", 1), &second) << "names compare without regard to case";
  EXPECT_EQ(form.Find("LINE1", 0), &first);
  // Without an index the name of a control array finds nothing, not even its first member.
  EXPECT_EQ(form.Find("Line1"), nullptr);
  // An index may be used only once, and a name belongs either to an array or to a single control,
  // so neither form may be added to the other.
  EXPECT_EQ(ErrorNumberOf([&] { form.Add<Line>("Line1", 1); }), kErrInvalidProcedureCall);
  EXPECT_EQ(ErrorNumberOf([&] { form.Add<Line>("Line1"); }), kErrInvalidProcedureCall);
  EXPECT_EQ(ErrorNumberOf([&] { form.Add<Label>("lblTitle", 0); }), kErrInvalidProcedureCall);
  // The control exists but is a label; Get raises when the type asked for does not match.
  EXPECT_EQ(ErrorNumberOf([&] { form.Get<TextBox>("lblTitle"); }), kErrInvalidProcedureCall);
  // The three refused Add calls left nothing behind.
  EXPECT_EQ(form.Controls().size(), 3u);
}

// ---------------------------------------------------------------------------
// Modal dialogs
// ---------------------------------------------------------------------------

// A dialog with OK (Default) and Cancel (Cancel) buttons that unload it,
// recording which one closed it.
class ModalDialog : public ::testing::Test {
 protected:
  ModalDialog() : form_("frmDialog") {
    SizeForm(form_, 200, 100);
    // Added first, so it has the focus when the dialog opens: typed text lands here, and Tab goes
    // on to cmdOK and then cmdCancel.
    auto& text = form_.Add<TextBox>("txtName");
    text.Move(Px(10), Px(10), Px(100), Px(20));
    auto& ok = form_.Add<CommandButton>("cmdOK");
    ok.Move(Px(10), Px(60), Px(80), Px(23));
    ok.put_Caption("OK");
    ok.put_Default(true);
    ok.OnClick = [this] { Close("OK"); };
    auto& cancel = form_.Add<CommandButton>("cmdCancel");
    cancel.Move(Px(100), Px(60), Px(80), Px(23));
    cancel.put_Caption("Cancel");
    cancel.put_Cancel(true);
    cancel.OnClick = [this] { Close("Cancel"); };
    form_.OnActivate = [this] { ++activations_; };
    form_.OnDeactivate = [this] { ++deactivations_; };
  }
  // The live counts once the controls hold their realised fonts, which
  // they keep as long as they live.
  GdiObjectCounts CountsWithFontsRealised() {
    // Rendering once makes the controls realise their fonts, and Unload then removes the window.
    // Without this first round, a later count would include fonts that the earlier one did not,
    // and look like a leak.
    form_.RenderClientArea();
    form_.Unload();
    return GdiLiveObjectCounts();
  }
  void Close(const char* by) {
    // Appended and not assigned, so a second close would show up as a longer string.
    closedBy_ += by;
    form_.Unload();
  }
  Form form_;
  std::string closedBy_;
  int activations_ = 0;
  int deactivations_ = 0;
};

TEST_F(ModalDialog, ClosesByClickEnterOrEscape) {
  const struct {
    std::function<void(InputQueue&)> input;
    const char* closedBy;
  } cases[] = {
      {[](InputQueue& q) { q.Click("cmdOK"); }, "OK"},
      {[](InputQueue& q) { q.Click("CMDCANCEL"); }, "Cancel"},
      {[](InputQueue& q) { q.PressEnter(); }, "OK"},
      {[](InputQueue& q) { q.PressEscape(); }, "Cancel"},
      // Enter presses the focused button rather than the Default one.
      {[](InputQueue& q) {
         q.PressTab();
         q.PressTab();
         q.PressEnter();
       },
       "Cancel"},
      // Typing into the text box leaves the dialog open.
      {[](InputQueue& q) {
         q.Type("Ann");
         q.PressEnter();
       },
       "OK"},
      // The window's own close unloads it without a button.
      {[](InputQueue& q) { q.Close(); }, ""},
  };
  for (const auto& c : cases) {
    closedBy_.clear();
    form_.Input().Clear();
    c.input(form_.Input());
    form_.ShowModal();
    EXPECT_EQ(closedBy_, c.closedBy);
    EXPECT_FALSE(form_.IsLoaded());
    EXPECT_TRUE(form_.Input().Empty());
  }
  EXPECT_EQ(form_.Get<TextBox>("txtName").get_Text(), "Ann");
}

TEST_F(ModalDialog, ShowModalReturnsOnlyWhenTheDialogIsClosed) {
  std::vector<std::string> seen;
  form_.Input().Snapshot([&](Form& f) { seen.push_back(f.IsVisible() ? "shown" : "hidden"); });
  form_.Input().Type("x");
  form_.Input().Snapshot([&](Form& f) { seen.push_back(f.Get<TextBox>("txtName").get_Text()); });
  form_.Input().Click("cmdOK");
  // Queued behind the click that closes the dialog, so it must not run; it is the one entry left
  // in the queue at the end.
  form_.Input().Snapshot([&](Form&) { seen.push_back("after close"); });
  form_.ShowModal();
  EXPECT_EQ(seen, (std::vector<std::string>{"shown", "x"}));
  EXPECT_EQ(form_.Input().Size(), 1u) << "what was queued after the close stays queued";
}

TEST_F(ModalDialog, ActivateRunsOnShowAndOnEachReactivation) {
  std::vector<int> activationsSeen;
  // Notes how often the form has been activated by the time the queue reaches this entry.
  const auto record = [&](Form&) { activationsSeen.push_back(activations_); };
  form_.Input().Snapshot(record);
  // One deactivation followed by one activation, so it raises both counts.
  form_.Input().Reactivate();
  form_.Input().Snapshot(record);
  form_.Input().SwitchAway();
  // While the person is away, keys go elsewhere: this Enter is lost.
  form_.Input().PressEnter();
  // -2 stands for an inactive form. That this runs at all shows that the Enter before it did not
  // close the dialog.
  form_.Input().Snapshot([&](Form& f) { activationsSeen.push_back(f.IsActive() ? -1 : -2); });
  form_.Input().SwitchBack();
  form_.Input().Snapshot(record);
  form_.Input().PressEnter();
  form_.ShowModal();
  // Shown, reactivated, away, back: three activations in all. The two deactivations come from
  // Reactivate and SwitchAway.
  EXPECT_EQ(activationsSeen, (std::vector<int>{1, 2, -2, 3}));
  EXPECT_EQ(deactivations_, 2);
  EXPECT_EQ(closedBy_, "OK");
}

TEST_F(ModalDialog, ReactivationRecomposesTheSameCaption) {
  // As an About box does: its caption is built from a field on every
  // activation, so it must not grow.
  const std::string application = "Sheenframe";
  // Replaces the fixture's own handler, so activations_ does not count in this test. The caption
  // is built three times, once on showing and once for each Reactivate.
  form_.OnActivate = [&] { form_.put_Caption("About: " + application); };
  form_.Input().Reactivate();
  form_.Input().Reactivate();
  form_.Input().Snapshot([&](Form& f) { EXPECT_EQ(f.get_Caption(), "About: Sheenframe"); });
  form_.Input().PressEscape();
  form_.ShowModal();
  EXPECT_EQ(form_.get_Caption(), "About: Sheenframe");
}

TEST_F(ModalDialog, ClickAfterSwitchingAwayActivatesFirst) {
  form_.Input().SwitchAway();
  form_.Input().Click("cmdCancel");
  form_.ShowModal();
  // One activation from showing and one from the click. The click is not used up by activating the
  // form: it also presses the button.
  EXPECT_EQ(activations_, 2);
  EXPECT_EQ(closedBy_, "Cancel");
}

TEST_F(ModalDialog, IdleHookDrivesTheDialog) {
  int idleCalls = 0;
  // Runs when the queue has run dry. The first call queues text and the second an Enter, which
  // closes the dialog before a third call can come.
  form_.OnIdle = [&](Form& f) {
    ++idleCalls;
    EXPECT_TRUE(f.IsVisible());
    EXPECT_TRUE(f.IsActive());
    if (idleCalls == 1) f.Input().Type("typed when idle");
    if (idleCalls == 2) f.Input().PressEnter();
  };
  form_.ShowModal();
  EXPECT_EQ(idleCalls, 2);
  EXPECT_EQ(closedBy_, "OK");
  EXPECT_EQ(form_.Get<TextBox>("txtName").get_Text(), "typed when idle");
}

TEST_F(ModalDialog, IdleHookMayCloseTheDialogItself) {
  // The hook queues nothing, but the wait also ends when the hook has closed the form itself.
  form_.OnIdle = [](Form& f) { f.Unload(); };
  form_.ShowModal();
  EXPECT_FALSE(form_.IsLoaded());
}

TEST_F(ModalDialog, NoInputRaisesInsteadOfWaiting) {
  // Taken before the failing runs, so the comparison in each case shows whether the error path
  // released the window.
  const GdiObjectCounts before = CountsWithFontsRealised();
  bool unloaded = false;
  form_.OnUnload = [&] { unloaded = true; };
  int idleCalls = 0;
  // Without a hook the error comes as soon as the queue is empty. A hook is asked once, and if it
  // neither queues input nor closes the form, the same error follows.
  const struct {
    std::function<void(Form&)> idle;
    int expectedIdleCalls;
  } cases[] = {{nullptr, 0}, {[&](Form&) { ++idleCalls; }, 1}};
  for (const auto& c : cases) {
    unloaded = false;
    idleCalls = 0;
    form_.OnIdle = c.idle;
    form_.Input().Type("something, but nothing that closes it");
    try {
      form_.ShowModal();
      ADD_FAILURE() << "ShowModal returned";
    } catch (const AutomationError& e) {
      EXPECT_EQ(e.Number(), kErrInvalidProcedureCall);
      // The description must name the form, so that whoever reads the error knows which dialog was
      // stuck.
      EXPECT_NE(e.Description().find("frmDialog"), std::string::npos) << e.Description();
      EXPECT_NE(e.Description().find("nobody could ever close it"), std::string::npos) << e.Description();
    }
    EXPECT_EQ(idleCalls, c.expectedIdleCalls);
    EXPECT_TRUE(unloaded);
    EXPECT_FALSE(form_.IsLoaded());
    EXPECT_FALSE(form_.IsModal());
    // The error path must also give up the activation and the modal state, or the second case
    // would start from a form that still counts as shown.
    EXPECT_EQ(Form::ActiveForm(), nullptr);
    EXPECT_EQ(GdiLiveObjectCounts(), before) << "the window went with the error";
  }
}

TEST_F(ModalDialog, HandlerErrorsAndUnknownControlsReachTheCaller) {
  form_.Get<CommandButton>("cmdOK").OnClick = [] { throw AutomationError(kErrDivisionByZero); };
  form_.Input().PressEnter();
  // The error raised in the click handler passes through ShowModal to its caller, and the form is
  // unloaded on the way.
  EXPECT_EQ(ErrorNumberOf([&] { form_.ShowModal(); }), kErrDivisionByZero);
  EXPECT_FALSE(form_.IsLoaded());

  form_.Input().Click("cmdMissing");
  EXPECT_EQ(ErrorNumberOf([&] { form_.ShowModal(); }), kErrInvalidProcedureCall);
  EXPECT_FALSE(form_.IsLoaded());
  // The click on the unknown control was taken from the queue before it failed, so it cannot raise
  // again on the next showing.
  EXPECT_TRUE(form_.Input().Empty());
}

TEST_F(ModalDialog, ShowingModallyTwiceRaises400) {
  int32_t nested = 0;
  // The second ShowModal is called while the first is running. Its error is caught inside the
  // snapshot, so the outer dialog goes on and still closes on Escape.
  form_.Input().Snapshot([&](Form& f) { nested = ErrorNumberOf([&] { f.ShowModal(); }); });
  form_.Input().PressEscape();
  form_.ShowModal();
  EXPECT_EQ(nested, kErrFormAlreadyDisplayed);
  EXPECT_EQ(closedBy_, "Cancel");
}

TEST_F(ModalDialog, HideEndsTheModalWaitAndKeepsTheFormLoaded) {
  form_.Get<CommandButton>("cmdOK").OnClick = [this] { form_.Hide(); };
  form_.Input().PressEnter();
  form_.ShowModal();
  // Hide ends the wait as Unload does, but the form stays loaded, so the test has to unload it
  // itself.
  EXPECT_TRUE(form_.IsLoaded());
  EXPECT_FALSE(form_.IsVisible());
  form_.Unload();
}

TEST_F(ModalDialog, ClosingHandsTheActivationBack) {
  Form owner("frmOwner");
  SizeForm(owner, 50, 50);
  int ownerActivations = 0;
  owner.OnActivate = [&] { ++ownerActivations; };
  owner.Show();
  ASSERT_EQ(Form::ActiveForm(), &owner);
  form_.Input().PressEnter();
  form_.ShowModal();
  EXPECT_EQ(Form::ActiveForm(), &owner);
  // Once for its own Show and once more when the dialog closed and gave the activation back.
  EXPECT_EQ(ownerActivations, 2);
}

TEST_F(ModalDialog, UnloadLeavesNoGdiObjectsAndTheFormLoadsAgain) {
  const GdiObjectCounts before = CountsWithFontsRealised();
  form_.Input().Click("cmdOK");
  form_.ShowModal();
  // The window, its image and every drawing object are gone.
  EXPECT_EQ(GdiLiveObjectCounts(), before);
  form_.Input().PressEscape();
  form_.ShowModal();
  // The string holds both runs, which shows that the form could be shown and closed again after
  // its first unload.
  EXPECT_EQ(closedBy_, "OKCancel");
}

}  // namespace
}  // namespace sf::runtime
