// The picture box's Line method: its three forms, pixel for pixel.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "platform/base/numerics.h"
#include "platform/ole/late_bound.h"
#include "platform/runtime/picture_box.h"
#include "tests/platform/runtime/runtime_fixtures.h"
#include "tests/support/pixel_assert.h"

namespace sf::runtime {
namespace {

// The colours are COLORREF values with red in the low byte, so kInk is pure red and a Rgb of
// 0x00FF00 is green.
constexpr Rgb kBack{0xFFFFFF};
constexpr Rgb kInk{0x0000FF};
constexpr int kWidth = 10;
constexpr int kHeight = 8;

// A 10 x 8 pixel white box.
class LineTest : public ::testing::Test {
 protected:
  // Setting BackColor also clears the box, so each test starts from an all-white map.
  LineTest() { box_->put_BackColor(OleColor(kBack)); }

  // The box as a pixel map: '#' for kInk, '.' for kBack, '?' otherwise.
  std::vector<std::string> Map() const {
    std::vector<std::string> rows;
    for (int y = 0; y < kHeight; ++y) {
      std::string row;
      for (int x = 0; x < kWidth; ++x) {
        const Rgb c = GetPixel(box_->hDC(), x, y);
        // Any third colour becomes '?', so a wrong blend or a stray pen colour shows up in the
        // failure text instead of passing for background.
        row += c == kInk ? '#' : c == kBack ? '.' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  // At 15 twips to the pixel this is 150 x 120 twips. The empty HWND means the box has no surface
  // window as its parent.
  Ref<PictureBox> box_ = MakeRef<PictureBox>(HWND{}, kWidth * 15.0f, kHeight * 15.0f);
};

// One pixel in twips, and the far edges as the border painters compute
// them: ScaleWidth - ScaleX(n, 3, 1).
float Px(float n) { return ScaleX(n, vbPixels, vbTwips); }

TEST_F(LineTest, BoxToTheLastPixelTouchesExactlyTheOuterRing) {
  // The far corner comes to 150 - 15 = 135 and 120 - 15 = 105 twips, which is pixel (9, 7). A box
  // includes its second corner, so this reaches the last column and row; without the subtraction
  // the right and bottom edges would fall outside.
  box_->Line(0, 0, box_->get_ScaleWidth() - Px(1), box_->get_ScaleHeight() - Px(1), OleColor(kInk), LineForm::Box);
  const std::vector<std::string> expected = {
      "##########", "#........#", "#........#", "#........#", "#........#", "#........#", "#........#", "##########",
  };
  EXPECT_EQ(Map(), expected) << test::SaveTestPicture(box_->hDC(), "line_outer_ring");
}

TEST_F(LineTest, TheThreeForms) {
  static const struct {
    const char* name;
    float x1, y1, x2, y2;
    LineForm form;
    // Bit flags that tell which of the two points is relative; kStepFirst and kStepSecond can be
    // combined.
    uint8_t step;
    std::vector<std::string> expected;
  } cases[] = {
      {"horizontal line leaves out its end",
       Px(1),
       Px(1),
       Px(5),
       Px(1),
       LineForm::Line,
       kNoStep,
       {"..........", ".####.....", "..........", "..........", "..........", "..........", "..........",
        ".........."}},
      {"vertical line leaves out its end",
       Px(8),
       Px(7),
       Px(8),
       Px(3),
       LineForm::Line,
       kNoStep,
       {"..........", "..........", "..........", "..........", "........#.", "........#.", "........#.",
        "........#."}},
      {"box corners in either order",
       Px(6),
       Px(5),
       Px(2),
       Px(1),
       LineForm::Box,
       kNoStep,
       {"..........", "..#####...", "..#...#...", "..#...#...", "..#...#...", "..#####...", "..........",
        ".........."}},
      {"filled box includes both corners",
       Px(1),
       Px(2),
       Px(3),
       Px(3),
       LineForm::FilledBox,
       kNoStep,
       {"..........", "..........", ".###......", ".###......", "..........", "..........", "..........",
        ".........."}},
      // GDI outlines a one-pixel box with a line of no length.
      {"one-pixel box draws nothing",
       Px(4),
       Px(4),
       Px(4),
       Px(4),
       LineForm::Box,
       kNoStep,
       {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
        ".........."}},
      {"second corner relative: Step(width - 1 px, height - 1 px)",
       Px(2),
       Px(1),
       Px(3) - Px(1),
       Px(2) - Px(1),
       LineForm::FilledBox,
       kStepSecond,
       {"..........", "..###.....", "..###.....", "..........", "..........", "..........", "..........",
        ".........."}},
      {"twips between pixels round halves to even",
       22.5f,
       7.5f,
       67.5f,
       7.5f,
       LineForm::Line,
       kNoStep,
       {"..##......", "..........", "..........", "..........", "..........", "..........", "..........",
        ".........."}},
      {"beyond the box is clipped",
       Px(-5),
       Px(6),
       Px(50),
       Px(60),
       LineForm::FilledBox,
       kNoStep,
       {"..........", "..........", "..........", "..........", "..........", "..........", "##########",
        "##########"}},
  };
  // All cases share one box, so Cls has to wipe the previous drawing before each one.
  for (const auto& c : cases) {
    box_->Cls();
    // In the rounding case 22.5 / 15 = 1.5 goes to 2, 67.5 / 15 = 4.5 goes to 4 and 7.5 / 15 = 0.5
    // goes to 0, so the line covers pixels 2 and 3 of row 0. In the relative case the second
    // corner is (2, 1) + (2, 1) = (4, 2).
    box_->Line(c.x1, c.y1, c.x2, c.y2, OleColor(kInk), c.form, c.step);
    EXPECT_EQ(Map(), c.expected) << c.name;
  }
}

TEST_F(LineTest, BoxOutlineLeavesTheInsideAlone) {
  box_->Line(Px(2), Px(2), Px(6), Px(5), OleColor(kInk), LineForm::FilledBox);
  // The outline runs one pixel outside the filled block, which spans (2, 2) to (6, 5). Were the
  // Box form to fill as well, the ink at (4, 3) would be lost.
  box_->Line(Px(1), Px(1), Px(7), Px(6), OleColor(Rgb{0x00FF00}), LineForm::Box);
  EXPECT_TRUE(test::PixelIs(box_->hDC(), 4, 3, kInk));
  EXPECT_TRUE(test::PixelIs(box_->hDC(), 1, 1, Rgb{0x00FF00}));
  EXPECT_TRUE(test::PixelIs(box_->hDC(), 7, 6, Rgb{0x00FF00}));
  EXPECT_TRUE(test::PixelIs(box_->hDC(), 0, 0, kBack));
}

TEST_F(LineTest, StepFirstStartsAtTheCurrentPosition) {
  box_->Line(Px(1), Px(1), Px(3), Px(1), OleColor(kInk));
  // The current position moves to the end point, although the line leaves that pixel undrawn.
  EXPECT_EQ(box_->get_CurrentX(), Px(3));
  // From (3, 1) + (0, 2) to (3, 3) + (2, 0): the second point is relative
  // to the first.
  box_->Line(0, Px(2), Px(2), 0, OleColor(kInk), LineForm::Line, kStepFirst | kStepSecond);
  EXPECT_EQ(Map()[1], ".##.......");
  EXPECT_EQ(Map()[3], "...##.....");
  // The second line ends at 3 + 2 = 5 pixels, again one past its last drawn pixel, so chained
  // lines neither overlap nor leave a gap.
  EXPECT_EQ(box_->get_CurrentX(), Px(5));
  EXPECT_EQ(box_->get_CurrentY(), Px(3));
}

TEST_F(LineTest, SystemColoursAreResolvedAndBadOnesRefused) {
  // The high bit marks a system colour and the low byte is its index: 0x0F is 15, COLOR_BTNFACE.
  box_->Line(0, 0, Px(9), Px(7), OleColor{0x8000000F}, LineForm::FilledBox);
  EXPECT_TRUE(test::PixelIs(box_->hDC(), 5, 5, GetSysColor(COLOR_BTNFACE)));
  // 0x40000000 is neither a plain RGB value nor a system colour reference, so the call must fail.
  EXPECT_EQ(test::ErrorOf([&] { box_->Line(0, 0, Px(1), Px(1), OleColor{0x40000000}); }), kErrInvalidPropertyValue);
  // 1e20 twips are about 6.7e18 pixels, far more than a 32-bit coordinate holds; this must raise
  // an error and not wrap.
  EXPECT_EQ(test::ErrorOf([&] { box_->Line(0, 0, 1e20f, 0, OleColor(kInk)); }), kErrOverflow);
}

TEST_F(LineTest, ByDispatch) {
  // The form arrives as text and is accepted in lower case. A plain line between these points
  // would ink only (1, 1), while the box covers columns 1 and 2 of both rows.
  CallMethod(box_.get(), "Line", Px(1), Px(1), Px(2), Px(2), OleColor(kInk), "bf");
  EXPECT_EQ(Map()[1], ".##.......");
  EXPECT_EQ(Map()[2], ".##.......");
  box_->Cls();
  // Without a colour the line takes ForeColor.
  box_->put_ForeColor(OleColor(kInk));
  // With the form left out too, this is a plain line, so pixel 3 stays white.
  CallMethod(box_.get(), "Line", 0.0f, 0.0f, Px(3), 0.0f);
  EXPECT_EQ(Map()[0], "###.......");
  EXPECT_EQ(test::ErrorOf([&] { CallMethod(box_.get(), "Line", 0.0f, 0.0f, 1.0f, 1.0f, OleColor(kInk), "X"); }),
            kErrInvalidProcedureCall);
  // Both points are required: two coordinates fail on the argument count, before any question of
  // their values.
  EXPECT_EQ(test::ErrorOf([&] { CallMethod(box_.get(), "Line", 0.0f, 0.0f); }), kErrWrongArgumentCount);
}

// Filled boxes at random twip coordinates against a plain reference:
// round each corner to a pixel, fill every pixel between them.
TEST(LineFilledBox, MatchesTheReferenceAtRandomCorners) {
  constexpr int kSide = 24;
  const Ref<PictureBox> box = MakeRef<PictureBox>(HWND{}, kSide * 15.0f, kSide * 15.0f);
  for (int n = 0; n < 200; ++n) {
    // Seeding with the case number makes each case independent of the ones before it, so a failing
    // n can be rerun alone.
    std::mt19937 random(static_cast<uint32_t>(n));
    // The range runs from -150 to 510 twips, ten pixels past each side of the 24-pixel box, so
    // many cases also exercise clipping.
    std::uniform_real_distribution<float> coordinate(-10 * 15.0f, (kSide + 10) * 15.0f);
    const float x1 = coordinate(random), y1 = coordinate(random), x2 = coordinate(random), y2 = coordinate(random);
    // This doubles as the clear between cases, since the box is reused.
    box->put_BackColor(OleColor(kBack));
    box->Line(x1, y1, x2, y2, OleColor(kInk), LineForm::FilledBox);
    const int32_t px1 = RoundHalfEven(x1 / 15.0), py1 = RoundHalfEven(y1 / 15.0);
    const int32_t px2 = RoundHalfEven(x2 / 15.0), py2 = RoundHalfEven(y2 / 15.0);
    int wrong = 0;
    for (int y = 0; y < kSide; ++y)
      for (int x = 0; x < kSide; ++x) {
        // The corners come in random order, hence min and max; both ends are inclusive, as for the
        // FilledBox form.
        const bool inside =
            x >= std::min(px1, px2) && x <= std::max(px1, px2) && y >= std::min(py1, py2) && y <= std::max(py1, py2);
        // Mismatches are counted so that a bad case gives one message with its coordinates, not up
        // to 576 of them.
        wrong += GetPixel(box->hDC(), x, y) != (inside ? kInk : kBack);
      }
    EXPECT_EQ(wrong, 0) << "case " << n << ": (" << x1 << ", " << y1 << ") - (" << x2 << ", " << y2 << ")";
  }
}

}  // namespace
}  // namespace sf::runtime
