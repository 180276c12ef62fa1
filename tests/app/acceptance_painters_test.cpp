// Acceptance of the panel through the host command line, part two: the
// painters as the panel uses them. Borders (etched, bevel, the classic and
// blended schemes, appearances outside the enumeration), the picture style
// with its three AutoSize rules, and the caption's placement and copies,
// each held against a reference drawn from the documented rules.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/cli/command.h"
#include "platform/user/user_owners.h"
#include "tests/app/acceptance_support.h"

namespace sf::app::acceptance {
namespace {

// ---------------------------------------------------------------------------
// A new panel: the etched border and the centred caption
// ---------------------------------------------------------------------------

TEST(Acceptance, ANewPanelShowsTheEtchedBorderAndItsNameCentred) {
  // No settings are passed, so the picture shows the defaults of a new panel. The reference is
  // built in layers, face, border and then caption, and the caption must come last because it lies
  // on top.
  const std::filesystem::path folder = Folder("new");
  const Image panel = PanelImage(folder, "new", {});
  const MemoryCanvas canvas(kNewWidth, kNewHeight);
  Fill(canvas.dc(), kNewWidth, kNewHeight, kFace);
  DrawEtched(canvas.dc(), kNewWidth, kNewHeight, kFace);
  DrawCaptionReference(canvas.dc(), kNewWidth, kNewHeight, {"Sheenframe1"});
  EXPECT_TRUE(SameImage(CanvasImage(canvas, kNewWidth, kNewHeight, folder / "new_expected.png"), panel));

  // The text is there, dark, in the rows around the middle, and only there.
  int inkAbove = 0, inkMiddle = 0, inkBelow = 0;
  // The loops leave out the two border rings on each side, so a pixel that differs from the face
  // can only be caption ink. Rows 10 to 22 count as the middle, 13 rows, the height of the font's
  // line.
  for (int32_t y = 2; y < kNewHeight - 2; ++y)
    for (int32_t x = 2; x < kNewWidth - 2; ++x) {
      if (panel.At(x, y) == kFace) continue;
      (y < 10 ? inkAbove : y >= 23 ? inkBelow : inkMiddle)++;
    }
  // The comparison above would also pass if both pictures lacked the text. This lower bound proves
  // that the caption was really drawn.
  EXPECT_GT(inkMiddle, 100);
  EXPECT_EQ(inkAbove + inkBelow, 0);
}

TEST(Acceptance, ANewPanelsEtchedRingsOnItsFace) {
  // The empty caption leaves the inside plain, so the table can claim one colour for the whole
  // face.
  const Image p = PanelImage(Folder("etched"), "etched", {"--set", "Caption="});
  // Asserted before the loops, because the rectangles below are worked out from these sizes and At
  // must not be asked for a pixel outside the picture.
  ASSERT_EQ(p.width, kNewWidth);
  ASSERT_EQ(p.height, kNewHeight);
  const int32_t r0 = kNewWidth - 1, b0 = kNewHeight - 1;
  static const struct {
    const char* where;
    // The rectangles do not overlap and together cover the whole picture, so each pixel is checked
    // exactly once. In both rings the top-right and bottom-left corners have the colour of the
    // right and bottom edges, and ring 1 swaps the two colours of ring 0.
    int32_t x0, y0, x1, y1;  // inclusive
    uint32_t color;
  } cases[] = {
      {"ring 0 top", 0, 0, r0 - 1, 0, 0x202020},
      {"ring 0 left", 0, 1, 0, b0 - 1, 0x202020},
      {"ring 0 top-right", r0, 0, r0, 0, 0xFFFFFF},
      {"ring 0 bottom", 0, b0, r0, b0, 0xFFFFFF},
      {"ring 0 right", r0, 1, r0, b0 - 1, 0xFFFFFF},
      {"ring 1 top", 1, 1, r0 - 2, 1, 0xFFFFFF},
      {"ring 1 left", 1, 2, 1, b0 - 2, 0xFFFFFF},
      {"ring 1 top-right", r0 - 1, 1, r0 - 1, 1, 0x202020},
      {"ring 1 bottom", 1, b0 - 1, r0 - 1, b0 - 1, 0x202020},
      {"ring 1 right", r0 - 1, 2, r0 - 1, b0 - 2, 0x202020},
      {"face", 2, 2, r0 - 2, b0 - 2, 0xC0C0C0},
  };
  for (const auto& c : cases)
    for (int32_t y = c.y0; y <= c.y1; ++y)
      for (int32_t x = c.x0; x <= c.x1; ++x)
        ASSERT_EQ(p.At(x, y), Rgb{c.color}) << c.where << ", pixel (" << x << ", " << y << "): expected "
                                            << Hex(Rgb{c.color}) << ", got " << Hex(p.At(x, y));
}

// ---------------------------------------------------------------------------
// The bevel
// ---------------------------------------------------------------------------

TEST(Acceptance, RaisedAndInsetBevelsOnAGreyFace) {
  const std::filesystem::path folder = Folder("bevel");
  // On the face 0x80 the rings are 80, 60, 40 and 20 levels away from it, strongest outside: 128 +
  // 80 = 208 is 0xD0 and 128 - 80 = 48 is 0x30. The inset bevel swaps the two sides.
  static const struct {
    const char* appearance;
    uint32_t light[4];  // top and left, rings 0 to 3
    uint32_t dark[4];   // bottom and right
  } cases[] = {
      {"sfaBevelRaised", {0xD0D0D0, 0xBCBCBC, 0xA8A8A8, 0x949494}, {0x303030, 0x444444, 0x585858, 0x6C6C6C}},
      {"sfaBevelInset", {0x303030, 0x444444, 0x585858, 0x6C6C6C}, {0xD0D0D0, 0xBCBCBC, 0xA8A8A8, 0x949494}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.appearance);
    // A middle grey leaves room for 80 levels both ways, so no ring is cut off at black or white
    // and each step stays visible.
    const Image panel = PanelImage(
        folder, c.appearance,
        {"--set", std::string("Appearance=") + c.appearance, "--set", "BackColor=0x808080", "--set", "Caption="});
    const MemoryCanvas canvas(kNewWidth, kNewHeight);
    Fill(canvas.dc(), kNewWidth, kNewHeight, Rgb{0x808080});
    // The bevel's top-right corners belong to the top edge.
    for (int32_t d = 0; d < 4; ++d)
      DrawRing(canvas.dc(), kNewWidth, kNewHeight, d, {Rgb{c.light[d]}, Rgb{c.dark[d]}, Rgb{c.light[d]}});
    EXPECT_TRUE(SameImage(
        CanvasImage(canvas, kNewWidth, kNewHeight, folder / (std::string(c.appearance) + "_expected.png")), panel));
  }
}

// ---------------------------------------------------------------------------
// The picture style
// ---------------------------------------------------------------------------

class PictureStyle : public ::testing::Test {
 protected:
  // The folder is named after the running test, so tests do not overwrite each other's pictures.
  // The bitmap has to be written before any panel is made, because Args passes its path.
  void SetUp() override {
    folder_ = Folder(std::string("picture_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    bmp_ = folder_ / "quadrants.bmp";
    WriteQuadrantBmp(bmp_);
  }
  std::vector<std::string> Args(std::vector<std::string> more) const {
    std::vector<std::string> args = {"--size",           "100x60", "--set",
                                     "Style=sfsPicture", "--set",  "Picture=" + bmp_.string()};
    // The extra settings go last, so an AutoSize among them is set when the picture is already
    // there to take a size from.
    args.insert(args.end(), more.begin(), more.end());
    return args;
  }
  // The panel without border and caption: the picture is all there is.
  Image BareImage(const char* name, std::vector<std::string> more = {}) const {
    // Border and caption are switched off ahead of the caller's settings, which keep their own
    // order after them.
    more.insert(more.begin(), {"--set", "Appearance=0", "--set", "Caption="});
    return PanelImage(folder_, name, Args(std::move(more)));
  }
  std::filesystem::path folder_;
  std::filesystem::path bmp_;
};

TEST_F(PictureStyle, PaintsTheBitmapAtTheTopLeft) {
  // Without border and caption the picture is all there is.
  const Image bare = BareImage("bare");
  ASSERT_EQ(bare.width, 100);
  ASSERT_EQ(bare.height, 60);
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      // The bitmap is 32 x 32 and is neither stretched nor repeated, so everything right of and
      // below it must be bare face.
      const Rgb expected = x < 32 && y < 32 ? QuadrantPixel(x, y) : kFace;
      ASSERT_EQ(bare.At(x, y), expected) << "pixel (" << x << ", " << y << ")";
    }

  // With them, the blended border shades the picture where it lies under it,
  // and the caption lies over both.
  const Image full = PanelImage(folder_, "at_top_left", Args({}));
  // The outer ring darkens by 160 and the inner one lightens by 96. On the face, 192 - 160 = 32 is
  // the 0x20 of the etched rings, and 192 + 96 = 288 is past 255, which agrees with their white.
  // The point at column 50 lies beyond the bitmap and so shades the face.
  EXPECT_EQ(full.At(5, 0), Shade(QuadrantPixel(5, 0), -160));
  EXPECT_EQ(full.At(20, 1), Shade(QuadrantPixel(20, 1), +96));
  EXPECT_EQ(full.At(0, 20), Shade(QuadrantPixel(0, 20), -160));
  EXPECT_EQ(full.At(50, 0), Shade(kFace, -160));
  // Stops at row 19 to stay clear of the caption, whose 13-pixel line is centred in 60 rows and
  // starts at about row 23. Columns 2 to 97 leave out the border.
  for (int32_t y = 2; y < 20; ++y)
    for (int32_t x = 2; x < 98; ++x)
      ASSERT_EQ(full.At(x, y), x < 32 && y < 32 ? QuadrantPixel(x, y) : kFace) << "pixel (" << x << ", " << y << ")";
}

TEST_F(PictureStyle, PictureToControlStretchesTheBitmapOverThePanel) {
  const Image p = BareImage("stretched", {"--set", "AutoSize=sfasPictureToControl"});
  ASSERT_EQ(p.width, 100);
  ASSERT_EQ(p.height, 60);
  // 32 columns over 100 and 32 rows over 60: the quadrants meet exactly at
  // (50, 30), and each source pixel covers three or four columns and one or
  // two rows. The diagonal runs from corner to corner.
  for (int32_t y = 0; y < 60; ++y)
    for (int32_t x = 0; x < 100; ++x) {
      // One source pixel stands for each quadrant. The four points, such as (1, 0) and (17, 31),
      // are chosen off the white diagonal, where x equals y.
      const Rgb quadrant = QuadrantPixel(x < 50 ? 1 : 17, y < 30 ? 0 : 31);
      const Rgb c = p.At(x, y);
      // Only the quadrant's own colour or the diagonal's white may appear. A mixed colour would
      // mean that the stretching blended neighbouring pixels.
      ASSERT_TRUE(c == quadrant || c == Rgb{0xFFFFFF}) << "pixel (" << x << ", " << y << "): " << Hex(c);
    }
  EXPECT_EQ(p.At(0, 0), Rgb{0xFFFFFF});
  EXPECT_EQ(p.At(99, 59), Rgb{0xFFFFFF});
  EXPECT_EQ(p.At(99, 0), QuadrantPixel(31, 0));
  EXPECT_EQ(p.At(0, 59), QuadrantPixel(0, 31));
  // One white run per row, moving right by 100/60 of a column per row.
  for (int32_t y = 0; y < 60; ++y) {
    // The value -1 means that no white pixel has been found yet, so a row without any fails the
    // check after the loop.
    int32_t first = -1, last = -1;
    for (int32_t x = 0; x < 100; ++x) {
      if (p.At(x, y) != Rgb{0xFFFFFF}) continue;
      if (first < 0) first = x;
      last = x;
    }
    ASSERT_GE(first, 0) << y;
    // A source pixel covers at most four columns, so the first and last white pixel are at most 3
    // apart. A second white run further along the row would break this too.
    EXPECT_LE(last - first, 3) << y;
    // Row 30, for example, gives 30 * 100 / 60 = 50. The tolerance of 4 is needed because one
    // source pixel can span two rows and four columns, so the run moves in steps and not evenly.
    const int expected = y * 100 / 60;  // the panel's diagonal at this row, in whole pixels
    EXPECT_NEAR(first, expected, 4) << y;
  }
}

TEST_F(PictureStyle, ControlToPictureGivesThePanelThePicturesSize) {
  const HostResult sized = Panel(Args({"--set", "AutoSize=sfasControlToPicture", "--events"}));
  // Stops here with the host's error text when the command failed, as its output would then say
  // nothing about the events.
  ASSERT_EQ(sized.status, kExitOk) << sized.err;
  const std::vector<std::string> lines = Lines(sized.out);
  // The AutoSize put resizes once and says so once.
  ASSERT_GE(lines.size(), 2u);
  // The property change is reported before the resize that it causes. The size check above matters
  // here, since with fewer than two lines the unsigned index would wrap round.
  EXPECT_EQ(lines[lines.size() - 2], "PropertyChanged AutoSize");
  EXPECT_EQ(lines.back(), "Event Resize");

  const Image p = BareImage("control_to_picture", {"--set", "AutoSize=sfasControlToPicture"});
  // The panel was asked for 100 x 60, so a size of 32 x 32 can only come from the AutoSize
  // setting.
  ASSERT_EQ(p.width, 32);
  ASSERT_EQ(p.height, 32);
  for (int32_t y = 0; y < 32; ++y)
    for (int32_t x = 0; x < 32; ++x) ASSERT_EQ(p.At(x, y), QuadrantPixel(x, y)) << "pixel (" << x << ", " << y << ")";
}

// ---------------------------------------------------------------------------
// Borders and captions
// ---------------------------------------------------------------------------

TEST(Acceptance, AppearancesOutsideTheEnumerationDrawTheEtchedBorder) {
  const std::filesystem::path folder = Folder("appearance");
  for (const char* classic : {"False", "True"}) {
    // The arguments are copied for each run and differ only in Appearance, so a difference between
    // two pictures can have no other cause. There is one reference for each border scheme.
    const std::vector<std::string> common = {"--set", std::string("UseClassicBorders=") + classic, "--set", "Caption="};
    std::vector<std::string> etched = common;
    etched.insert(etched.end(), {"--set", "Appearance=sfaEtched"});
    const Image reference = PanelImage(folder, std::string("etched_") + classic, etched);
    // Two values above the enumeration and one below it, to test both ends of the range.
    for (const char* value : {"8", "100", "-1"}) {
      std::vector<std::string> args = common;
      args.insert(args.end(), {"--set", std::string("Appearance=") + value});
      EXPECT_TRUE(SameImage(reference, PanelImage(folder, std::string("appearance_") + value + "_" + classic, args)))
          << "Appearance " << value << ", UseClassicBorders " << classic;
    }
  }
}

// On a uniform background of the border colour, the classic borders match
// the blended ones: the etched one everywhere, the flat and 3D raised ones
// but for each ring's top-right corner.
TEST(Acceptance, ClassicAndBlendedBordersAgreeOnAUniformBorderColor) {
  const std::filesystem::path folder = Folder("schemes");
  static const struct {
    const char* appearance;
    // The pixels in which the two schemes are expected to differ. The entry {1, 1} is the
    // top-right corner of the second ring, on row 1 and one column in from the right edge.
    std::vector<std::pair<int32_t, int32_t>> cornersFromTopRight;  // (inset from right, row)
  } cases[] = {
      {"sfaEtched", {}},
      {"sfaFlatRaised", {{0, 0}}},
      {"sfa3DRaised", {{0, 0}, {1, 1}}},
  };
  for (const char* color : {"0xC0C0C0", "0x808080", "0x2080E0"}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.appearance) + " on " + color);
      // Equal gradient colours give a uniform background, and the border colour is the same. The
      // blended scheme shades what lies beneath it, so only on such a ground can the two schemes
      // be compared.
      const std::vector<std::string> common = {"--set", "Style=sfsGradient",
                                               "--set", std::string("GradientColor1=") + color,
                                               "--set", std::string("GradientColor2=") + color,
                                               "--set", std::string("BackColor=") + color,
                                               "--set", std::string("BorderColor=") + color,
                                               "--set", std::string("Appearance=") + c.appearance,
                                               "--set", "Caption="};
      const std::string name = std::string(c.appearance) + "_" + color;
      std::vector<std::string> classicArgs = common;
      classicArgs.insert(classicArgs.end(), {"--set", "UseClassicBorders=True"});
      const Image blended = PanelImage(folder, name + "_blended", common);
      const Image classic = PanelImage(folder, name + "_classic", classicArgs);
      ASSERT_EQ(classic.width, kNewWidth);
      // Starts as the blended picture and takes only the listed corners from the classic one, so
      // every other pixel still has to agree.
      Image expected = blended;
      for (const auto& [inset, row] : c.cornersFromTopRight) {
        // Pixels are stored row by row. For the corner {1, 1} this gives kNewWidth + (kNewWidth -
        // 2), the last but one pixel of the second row.
        const size_t at = size_t(row) * kNewWidth + size_t(kNewWidth - 1 - inset);
        // The corner has to differ. Without this check, copying it from the classic picture would
        // hide a table entry that no longer holds.
        EXPECT_NE(blended.colors[at], classic.colors[at]) << "corner (" << kNewWidth - 1 - inset << ", " << row << ")";
        expected.colors[at] = classic.colors[at];
      }
      expected.source = blended.source + " (top-right corners taken from the classic picture)";
      EXPECT_TRUE(SameImage(expected, classic));
    }
  }
}

TEST(Acceptance, EachCaptionStyleDrawsItsCopiesAroundTheText) {
  const std::filesystem::path folder = Folder("caption_styles");
  static const struct {
    int32_t style;
    const char* fore;  // empty: the default, button text
    Rgb foreRgb;
  } cases[] = {
      {0, "", Rgb{0x000000}},         {1, "", Rgb{0x000000}},         {2, "", Rgb{0x000000}},
      {3, "", Rgb{0x000000}},         {4, "", Rgb{0x000000}},         {5, "", Rgb{0x000000}},
      {2, "0x000080", Rgb{0x000080}}, {4, "0x000080", Rgb{0x000080}}, {5, "0xE0E0E0", Rgb{0xE0E0E0}},
  };
  for (const auto& c : cases) {
    // The colour is part of the name because styles 2, 4 and 5 appear twice, and the second
    // picture would otherwise replace the first.
    const std::string name = "style_" + std::to_string(c.style) + (*c.fore ? std::string("_") + c.fore : "");
    SCOPED_TRACE(name);
    std::vector<std::string> args = {"--size", "100x40",        "--set", "Appearance=0",
                                     "--set",  "Caption=Heavy", "--set", "CaptionStyle=" + std::to_string(c.style)};
    // Passed only when the case names a colour, so the other cases test the panel's default text
    // colour.
    if (*c.fore) args.insert(args.end(), {"--set", std::string("ForeColor=") + c.fore});
    const Image panel = PanelImage(folder, name, args);
    const MemoryCanvas canvas(100, 40);
    Fill(canvas.dc(), 100, 40, kFace);
    // The panel is given no alignment or cushion, so the 7 and 3 named here must match a new
    // panel's own values. A change to those defaults would show up as a failure in this test.
    DrawCaptionReference(canvas.dc(), 100, 40, {"Heavy", 7, 3, c.style, c.foreRgb});
    EXPECT_TRUE(SameImage(CanvasImage(canvas, 100, 40, folder / (name + "_expected.png")), panel));
  }
}

TEST(Acceptance, CaptionsArePlacedByTheNineAlignmentsAndTheCushion) {
  const std::filesystem::path folder = Folder("alignment");
  // The first nine cases go through alignments 0 to 8 with the cushion at 3. The next four vary
  // the cushion, and the last three use alignments outside that range, for which the panel must
  // agree with the reference as well.
  static const struct {
    int32_t alignment;
    int32_t cushion;
  } cases[] = {{0, 3}, {1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}, {6, 3},  {7, 3},
               {8, 3}, {0, 0}, {5, 0}, {2, 7}, {3, 7}, {9, 3}, {-1, 3}, {100, 7}};
  for (const auto& c : cases) {
    const std::string name = "alignment_" + std::to_string(c.alignment) + "_" + std::to_string(c.cushion);
    SCOPED_TRACE(name);
    // 42 rows and the font's 13-pixel line: vertical centring halves,
    // (42 - 13) / 2 = 14.5, and goes to the even 14.
    const Image panel = PanelImage(
        folder, name,
        {"--size", "91x42", "--set", "Appearance=0", "--set", "Caption=Placed", "--set",
         "Alignment=" + std::to_string(c.alignment), "--set", "AlignmentCushion=" + std::to_string(c.cushion)});
    const MemoryCanvas canvas(91, 42);
    Fill(canvas.dc(), 91, 42, kFace);
    DrawCaptionReference(canvas.dc(), 91, 42, {"Placed", c.alignment, c.cushion});
    EXPECT_TRUE(SameImage(CanvasImage(canvas, 91, 42, folder / (name + "_expected.png")), panel));
  }
}

TEST(Acceptance, ForeColorReadsBackTheSameSystemColourAfterARepaint) {
  for (const char* style : {"0", "2", "4", "5"}) {
    const HostResult r = Panel({"--set", std::string("CaptionStyle=") + style, "--call", "Refresh", "--get",
                                "ForeColor", "--set", "Caption=Again", "--get", "ForeColor", "--set",
                                "ForeColor=0x80000008", "--call", "Refresh", "--get", "ForeColor"});
    EXPECT_EQ(r.status, kExitOk) << r.err;
    EXPECT_EQ(r.out, "ForeColor = system:ButtonText\nForeColor = system:ButtonText\nForeColor = system:WindowText\n")
        << style;
  }
}

}  // namespace
}  // namespace sf::app::acceptance
