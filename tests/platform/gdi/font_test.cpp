// Logical fonts, their faces and metrics, TextOutA's pixels, and the code
// page conversions.
//
// The expected files, metrics and widths below are those of Debian's
// fonts-dejavu-core at 11 pixels; a change of font files shows up here first.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/gdi/font.h"
#include "platform/gdi/font_face.h"
#include "tests/platform/gdi/font_fixture.h"
#include "tests/support/pixel_assert.h"
#include "tests/support/text_case.h"

namespace sf {
namespace {

// Exercises the text half of GDI from end to end: a point size becomes a logical height, a face
// name becomes a font file, and text drawn through TextOutA is read back pixel by pixel. Most
// tests select a font into a small memory canvas, then measure or draw on its DC. The pixel tests
// treat black text on white as a coverage map and predict other renders from it: other colours,
// other positions and one-bit canvases. The remaining tests cover refused arguments, font handles
// and the Windows-1252 conversions.
constexpr Rgb kWhite{0xFFFFFF};
constexpr Rgb kBlack{0x000000};
// The trailing slash matters, because the tests append a bare file name to this and compare the
// whole path.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";

using Canvas = test::FontCanvas;
using test::SameImages;
using test::SelectedFont;

// A failed call is recorded without stopping the test, and the zeroed SIZE then makes the returned
// width 0.
int Width(HDC dc, const std::string& text) {
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size));
  return size.cx;
}

TEXTMETRICA Metrics(HDC dc) {
  TEXTMETRICA tm;
  EXPECT_TRUE(GetTextMetricsA(dc, &tm));
  return tm;
}

// The coverage of black text drawn on white: 255 - the pixel's level.
std::vector<uint8_t> CoverageOf(const Canvas& canvas) {
  // One channel is enough, since black blended over white leaves red, green and blue equal. An
  // uncovered pixel reads 255 and gives 0; a fully covered one reads 0 and gives 255.
  std::vector<uint8_t> out;
  for (Rgb p : canvas.Pixels()) out.push_back(static_cast<uint8_t>(255 - p.Red()));
  return out;
}

// Relies on a fresh canvas being white and its DC's text colour being black, as it sets neither.
// The default 80 x 20 size matches the canvases of the blending and monochrome tests, which index
// this result and their own pixels with the same i; change them together.
std::vector<uint8_t> RenderCoverage(const char* face, int height, const std::string& text, int x, int y, int width = 80,
                                    int rows = 20) {
  Canvas canvas(width, rows);
  // Declared after the canvas so that it is destroyed first: the font is selected out and deleted
  // while the DC still exists.
  SelectedFont font(canvas.dc(), face, height);
  TextOutA(canvas.dc(), x, y, text.data(), static_cast<int>(text.size()));
  return CoverageOf(canvas);
}

// Folds a whole render into one number by 32-bit FNV-1a, so that a picture can be pinned without
// storing it. The multiplication wraps modulo 2^32, which is well defined for unsigned arithmetic,
// and the result depends on the order of the bytes.
uint32_t Fnv1a(const std::vector<uint8_t>& bytes) {
  uint32_t h = 2166136261u;
  for (uint8_t b : bytes) h = (h ^ b) * 16777619u;
  return h;
}

// ---------------------------------------------------------------------------
// Sizes and faces
// ---------------------------------------------------------------------------

TEST(FontHeightFromPoints, RoundsPixelsHalvesToEven) {
  // The heights follow -(points * 96 / 72): 8.25 points are 11 pixels, hence -11. The two halves
  // show which way ties go: 2.5 pixels become 2 and 3.5 become 4. Negative points give a positive
  // height.
  static const struct {
    double points;
    int32_t height;
  } cases[] = {
      {8.25, -11}, {20.25, -27}, {12, -16}, {9, -12}, {10, -13}, {0, 0}, {1.875, -2},  // 2.5 pixels
      {2.625, -4},                                                                     // 3.5 pixels
      {-8.25, 11},
  };
  for (const auto& c : cases) EXPECT_EQ(FontHeightFromPoints(c.points), c.height) << c.points << " pt";
}

TEST(FontHeightFromPoints, OverflowIsError6) {
  try {
    // 1e10 points come to about 1.3e10 pixels, beyond what an int32_t holds. The FAIL below is
    // reached only if nothing is thrown.
    FontHeightFromPoints(1e10);
    FAIL() << "expected an overflow";
  } catch (const AutomationError& e) {
    EXPECT_EQ(e.Number(), kErrOverflow);
  }
}

TEST(FontFaces, ResolveToPinnedFiles) {
  // Each row is a request and the file that must answer it, with the flags for a bold or slant
  // that has to be synthesised. Unknown and empty names fall back to DejaVu Sans, letter case and
  // surrounding blanks in a name make no difference, and FW_SEMIBOLD already takes the bold file.
  static const struct {
    const char* name;
    int weight;
    bool italic;
    const char* file;
    bool embolden;
    bool oblique;
  } cases[] = {
      {"MS Sans Serif", FW_NORMAL, false, "DejaVuSans.ttf", false, false},
      {"Arial", FW_NORMAL, false, "DejaVuSans.ttf", false, false},
      {"No Such Face 12345", FW_NORMAL, false, "DejaVuSans.ttf", false, false},
      {"", FW_DONTCARE, false, "DejaVuSans.ttf", false, false},
      {"  dejavu sans  ", FW_NORMAL, false, "DejaVuSans.ttf", false, false},
      {"MS Sans Serif", FW_BOLD, false, "DejaVuSans-Bold.ttf", false, false},
      {"MS Sans Serif", FW_NORMAL, true, "DejaVuSans-Oblique.ttf", false, false},
      {"No Such Face 12345", FW_BOLD, true, "DejaVuSans-BoldOblique.ttf", false, false},
      {"DejaVu Sans", FW_SEMIBOLD, false, "DejaVuSans-Bold.ttf", false, false},
      {"Times New Roman", FW_NORMAL, true, "DejaVuSerif-Italic.ttf", false, false},
      {"Courier New", FW_BOLD, false, "DejaVuSansMono-Bold.ttf", false, false},
      {"DejaVu Serif", FW_NORMAL, false, "DejaVuSerif.ttf", false, false},
      // A face with no bold or italic member of its own is synthesised.
      {"DejaVu Math TeX Gyre", FW_NORMAL, false, "DejaVuMathTeXGyre.ttf", false, false},
      {"DejaVu Math TeX Gyre", FW_BOLD, false, "DejaVuMathTeXGyre.ttf", true, false},
      {"DejaVu Math TeX Gyre", FW_NORMAL, true, "DejaVuMathTeXGyre.ttf", false, true},
      {"DejaVu Math TeX Gyre", FW_HEAVY, true, "DejaVuMathTeXGyre.ttf", true, true},
  };
  // One pixel is enough, because only the DC is needed to select fonts into; nothing is drawn.
  Canvas canvas(1, 1);
  for (const auto& c : cases) {
    SelectedFont font(canvas.dc(), c.name, -11, c.weight, c.italic);
    const gdi::FontFile& file = font.face().File();
    EXPECT_EQ(file.path, kDejaVu + c.file) << "'" << c.name << "' " << c.weight << (c.italic ? " italic" : "");
    EXPECT_EQ(file.embolden, c.embolden) << c.name << " " << c.weight;
    EXPECT_EQ(file.oblique, c.oblique) << c.name << " " << c.italic;
  }
}

// Selects no font on purpose. The expected height and width equal those pinned below for MS Sans
// Serif at -11, so the default font must measure the same.
TEST(FontFaces, NewDcDrawsInTheDefaultGuiFont) {
  Canvas canvas(1, 1);
  const TEXTMETRICA tm = Metrics(canvas.dc());
  EXPECT_EQ(tm.tmHeight, 13);
  EXPECT_EQ(Width(canvas.dc(), "Sheenframe"), 69);
}

TEST(FontMetrics, ElevenPixelsPinned) {
  Canvas canvas(1, 1);
  // A negative height asks for the character height without internal leading. The numbers below
  // hang together: ascent 10 + descent 3 = cell 13, and 13 - 11 requested pixels leaves 2 of
  // internal leading.
  SelectedFont font(canvas.dc(), "MS Sans Serif", -11);
  const TEXTMETRICA tm = Metrics(canvas.dc());
  EXPECT_EQ(tm.tmHeight, 13);
  EXPECT_EQ(tm.tmAscent, 10);
  EXPECT_EQ(tm.tmDescent, 3);
  EXPECT_EQ(tm.tmInternalLeading, 2);
  EXPECT_EQ(tm.tmExternalLeading, 0);
  EXPECT_EQ(tm.tmAveCharWidth, 6);
  EXPECT_EQ(tm.tmWeight, FW_NORMAL);
}

TEST(FontMetrics, ExtentsAtElevenPixelsPinned) {
  // The ten digits measure 70, 7 pixels each. The byte 0x80 is the euro sign in Windows-1252 and
  // must be measured as one character. The empty string has no width but still reports the full
  // cell height.
  static const struct {
    const char* text;
    int width;
  } cases[] = {
      {"", 0}, {"A", 8}, {"&", 9}, {"Hello", 28}, {"Sheenframe", 69}, {"0123456789", 70}, {"\x80", 7},
  };
  Canvas canvas(1, 1);
  SelectedFont font(canvas.dc(), "MS Sans Serif", -11);
  for (const auto& c : cases) {
    SIZE size{};
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), c.text, static_cast<int>(std::strlen(c.text)), &size));
    EXPECT_EQ(size.cx, c.width) << "'" << c.text << "'";
    EXPECT_EQ(size.cy, 13) << "'" << c.text << "'";
  }
}

TEST(FontMetrics, CellHeightRequestGivesThatCell) {
  Canvas canvas(1, 1);
  // A positive height asks for the whole cell, ascent plus descent, so it must come back unchanged
  // as tmHeight, whereas -11 gives a cell of 13.
  for (int height : {8, 10, 13, 20, 33, 100}) {
    SelectedFont font(canvas.dc(), "Arial", height);
    EXPECT_EQ(Metrics(canvas.dc()).tmHeight, height);
  }
}

TEST(FontMetrics, ExtremeHeightsStaySane) {
  Canvas canvas(1, 1);
  // INT32_MIN is included because it has no positive counterpart in 32 bits, so simply negating it
  // would overflow. Requests of any size must end in a positive cell of at most 1300 pixels.
  for (int height : {INT32_MIN, -100000, -1, 1, 100000, INT32_MAX}) {
    SelectedFont font(canvas.dc(), "Arial", height);
    const TEXTMETRICA tm = Metrics(canvas.dc());
    EXPECT_GT(tm.tmHeight, 0) << height;
    EXPECT_LE(tm.tmHeight, 1300) << height;
  }
}

TEST(FontMetrics, BoldIsWiderThanRegular) {
  Canvas canvas(1, 1);
  // The first face has a bold file of its own and the second has its bold synthesised, so both
  // routes must widen the text.
  for (const char* face : {"MS Sans Serif", "DejaVu Math TeX Gyre"}) {
    int regular = 0;
    int bold = 0;
    {
      // The inner scopes select the regular font out before the bold one goes in, so each width is
      // measured with its own font.
      SelectedFont font(canvas.dc(), face, -11);
      regular = Width(canvas.dc(), "Sheenframe panel");
    }
    {
      SelectedFont font(canvas.dc(), face, -11, FW_BOLD);
      bold = Width(canvas.dc(), "Sheenframe panel");
    }
    EXPECT_GT(bold, regular) << face;
  }
}

// ---------------------------------------------------------------------------
// TextOutA
// ---------------------------------------------------------------------------

TEST(TextOut, PaintsCoverageBlendedOverAnyBackground) {
  // The reference coverage comes from black on white, where it can be read
  // back exactly; each case then draws over random pixels in a random colour.
  const std::string text = "Sheenframe &W";
  // Drawn at (2, 3) on an 80 x 20 canvas, exactly like the text in the loop, so that coverage[i]
  // belongs to pixel i of each case.
  const std::vector<uint8_t> coverage = RenderCoverage("MS Sans Serif", -11, text, 2, 3);
  for (uint32_t seed = 1; seed <= 12; ++seed) {
    // The seed fixes the background and the colour, so a failure can be repeated from the seed in
    // its message.
    std::mt19937 random(seed);
    Canvas canvas(80, 20);
    // Fills the canvas with noise and reads it back in one step. This has to happen before the
    // text is drawn, since the expected picture is computed from these pixels.
    const std::vector<Rgb> before = [&] {
      for (int y = 0; y < canvas.height(); ++y)
        for (int x = 0; x < canvas.width(); ++x)
          SetPixelV(canvas.dc(), x, y, Rgb{static_cast<uint32_t>(random() & 0xFFFFFF)});
      return canvas.Pixels();
    }();
    const Rgb color{static_cast<uint32_t>(random() & 0xFFFFFF)};
    SelectedFont font(canvas.dc(), "MS Sans Serif", -11);
    SetTextColor(canvas.dc(), color);
    ASSERT_TRUE(TextOutA(canvas.dc(), 2, 3, text.data(), static_cast<int>(text.size())));
    std::vector<Rgb> expected;
    for (size_t i = 0; i < before.size(); ++i) {
      // Moves the background d towards the text colour c by coverage / 255, rounded to nearest.
      // With d = 200, c = 0 and coverage 128, t is -25600 and exact about -100.39; subtracting 0.5
      // and truncating gives -100, so the result is 100. The sign test is needed because the cast
      // truncates towards zero. Exact halves cannot occur, as 255 is odd.
      const auto blend = [&](uint32_t d, uint32_t c) {
        const int t = (static_cast<int>(c) - static_cast<int>(d)) * coverage[i];
        const double exact = static_cast<double>(t) / 255;
        return static_cast<uint32_t>(static_cast<int>(d) + static_cast<int>(exact < 0 ? exact - 0.5 : exact + 0.5));
      };
      expected.push_back(Rgb::FromChannels(blend(before[i].Red(), color.Red()), blend(before[i].Green(), color.Green()),
                                           blend(before[i].Blue(), color.Blue())));
    }
    EXPECT_TRUE(SameImages(expected, canvas.Pixels(), canvas.width())) << "seed " << seed;
  }
}

TEST(TextOut, FullCoverageTakesTheTextColour) {
  Canvas canvas(60, 50);
  SelectedFont font(canvas.dc(), "MS Sans Serif", -40);
  const Rgb red = Rgb::FromChannels(200, 10, 30);
  SetTextColor(canvas.dc(), red);
  TextOutA(canvas.dc(), 0, 0, "IH", 2);
  int full = 0;
  int untouched = 0;
  for (Rgb p : canvas.Pixels()) {
    // Counts exact matches only: a pixel of partial coverage is a mixture and falls into neither
    // count.
    full += p == red;
    untouched += p == kWhite;
  }
  // The stems of I and H are several pixels wide at this size.
  EXPECT_GE(full, 100);
  // More than 1500 of the 3000 pixels must stay white, which rules out a filled cell background.
  EXPECT_GT(untouched, 60 * 50 / 2);
}

// Two renders are compared before the hash, so that output varying from run to run can be told
// apart from output that has changed but is stable.
TEST(TextOut, RendersAreIdenticalAndPinned) {
  const std::vector<uint8_t> first = RenderCoverage("MS Sans Serif", -11, "Sheenframe &Wg", 1, 2);
  const std::vector<uint8_t> second = RenderCoverage("MS Sans Serif", -11, "Sheenframe &Wg", 1, 2);
  EXPECT_EQ(first, second);
  // The rasterised pixels of this FreeType and these font files.
  EXPECT_EQ(Fnv1a(first), 4071855515u);
}

TEST(TextOut, ClipsAtTheBitmapWithoutMovingPixels) {
  // The reference must hold all the ink of "Wg" within 20 x 16. Ink cut off here would show up in
  // the renders moved left or up, where the loop expects 0.
  const std::vector<uint8_t> whole = RenderCoverage("MS Sans Serif", -11, "Wg", 0, 0, 20, 16);
  static const struct { int x, y; } offsets[] = {{-3, -4}, {-9, 0}, {0, -12}, {5, 6}, {15, 10}};
  for (const auto& o : offsets) {
    const std::vector<uint8_t> moved = RenderCoverage("MS Sans Serif", -11, "Wg", o.x, o.y, 20, 16);
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 20; ++x) {
        // Looks up which pixel of the reference lands on (x, y). For offset (-3, -4), pixel (0, 0)
        // must equal the reference's (3, 4), which is whole[83]. Positions that map outside the
        // reference must be blank.
        const int sx = x - o.x;
        const int sy = y - o.y;
        const uint8_t expected = sx >= 0 && sx < 20 && sy >= 0 && sy < 16 ? whole[sy * 20 + sx] : 0;
        ASSERT_EQ(moved[y * 20 + x], expected)
            << "offset (" << o.x << ", " << o.y << ") pixel (" << x << ", " << y << ")";
      }
  }
}

TEST(TextOut, FarOutsideTheBitmapDrawsNothing) {
  Canvas canvas(10, 10);
  SelectedFont font(canvas.dc(), "MS Sans Serif", -11);
  // At the int32_t limits, adding a glyph's offset or advance to the position could overflow. The
  // calls must still report success, even though no pixel changes.
  for (int v : {INT32_MIN, -100000, 100000, INT32_MAX}) {
    EXPECT_TRUE(TextOutA(canvas.dc(), v, 0, "Wg", 2));
    EXPECT_TRUE(TextOutA(canvas.dc(), 0, v, "Wg", 2));
  }
  for (Rgb p : canvas.Pixels()) ASSERT_EQ(p, kWhite);
}

// The rows where a lined render differs from the plain one, and whether
// each such row is black exactly across [x0, x0 + width) and unchanged
// elsewhere.
struct LineRows {
  std::vector<int> rows;
  // Stays true when no row differs at all, so it means something only together with a check of
  // rows.
  bool solid = true;
};

// Both canvases must have the same size, as the plain one's dimensions index both. Rows are
// collected from the top down, so expected lists have to be in ascending order.
LineRows AddedLine(const Canvas& plain, const Canvas& lined, int x0, int width) {
  LineRows out;
  const std::vector<Rgb> a = plain.Pixels();
  const std::vector<Rgb> b = lined.Pixels();
  for (int y = 0; y < plain.height(); ++y) {
    const size_t row = static_cast<size_t>(y) * plain.width();
    if (std::equal(a.begin() + row, a.begin() + row + plain.width(), b.begin() + row)) continue;
    out.rows.push_back(y);
    for (int x = 0; x < plain.width(); ++x) {
      const bool inLine = x >= x0 && x < x0 + width;
      // Inside the line a pixel must be black whatever the plain render had there; outside it must
      // match the plain render.
      if (inLine ? b[row + x] != kBlack : a[row + x] != b[row + x]) out.solid = false;
    }
  }
  return out;
}

TEST(TextOut, UnderlineAndStrikeOutAreSolidRowsInTheTextColour) {
  // With an ascent of 10, row 10 is the first one below the baseline. The last case lists the
  // strikeout first because rows are compared in top-down order.
  static const struct {
    bool underline;
    bool strikeOut;
    std::vector<int> rows;  // relative to the cell's top
  } cases[] = {
      {true, false, {10}},
      {false, true, {7}},
      {true, true, {7, 10}},
  };
  // The space shows that a line runs on through gaps between words, where no glyph leaves ink.
  const std::string text = "xx xx";
  for (const auto& c : cases) {
    Canvas plain(50, 20);
    Canvas lined(50, 20);
    int width = 0;
    {
      SelectedFont font(plain.dc(), "MS Sans Serif", -11);
      TextOutA(plain.dc(), 4, 2, text.data(), 5);
      width = Width(plain.dc(), text);
    }
    {
      SelectedFont font(lined.dc(), "MS Sans Serif", -11, FW_NORMAL, false, c.underline, c.strikeOut);
      TextOutA(lined.dc(), 4, 2, text.data(), 5);
      const TEXTMETRICA tm = Metrics(lined.dc());
      EXPECT_EQ(tm.tmUnderlined != 0, c.underline);
      EXPECT_EQ(tm.tmStruckOut != 0, c.strikeOut);
    }
    const LineRows added = AddedLine(plain, lined, 4, width);
    std::vector<int> expected;
    // The text is drawn at y = 2, so cell row 10 is canvas row 12 and cell row 7 is row 9.
    for (int r : c.rows) expected.push_back(r + 2);
    EXPECT_EQ(added.rows, expected) << "underline " << c.underline << " strikeout " << c.strikeOut;
    EXPECT_TRUE(added.solid) << "underline " << c.underline << " strikeout " << c.strikeOut << ": "
                             << test::SaveTestPicture(lined.dc(), "font_lines");
  }
}

// Uses a 32-bit render as the reference for a one-bit canvas: coverage 127 leaves the background
// and 128 takes the text colour. Both polarities are tried, each on a background of the opposite
// colour, so every pixel has one definite expected value.
TEST(TextOut, MonochromeTakesTheTextBitWhereCoverageIsHalf) {
  const std::string text = "Sheenframe &Wg";
  const std::vector<uint8_t> coverage = RenderCoverage("MS Sans Serif", -11, text, 2, 3);
  for (Rgb color : {kBlack, kWhite}) {
    Canvas canvas(80, 20, 1);
    canvas.Fill(color == kBlack ? kWhite : kBlack);
    SelectedFont font(canvas.dc(), "MS Sans Serif", -11);
    SetTextColor(canvas.dc(), color);
    TextOutA(canvas.dc(), 2, 3, text.data(), static_cast<int>(text.size()));
    const std::vector<Rgb> pixels = canvas.Pixels();
    for (size_t i = 0; i < pixels.size(); ++i)
      ASSERT_EQ(pixels[i], coverage[i] >= 128 ? color : Rgb{color.value ^ 0xFFFFFF}) << "pixel " << i;
  }
}

TEST(TextOut, SynthesisedItalicLeansRight) {
  // The centre of the I's stem moves right from its foot to its top.
  constexpr int kSize = 60;
  // Returns how far the ink's centre near the top lies to the right of the centre near the foot,
  // in pixels; upright text gives about 0. The face has no italic file, so the slant must be
  // synthesised.
  const auto lean = [](bool italic) {
    Canvas canvas(kSize, kSize);
    SelectedFont font(canvas.dc(), "DejaVu Math TeX Gyre", -24, FW_NORMAL, italic);
    TextOutA(canvas.dc(), 10, 0, "I", 1);
    const std::vector<uint8_t> c = CoverageOf(canvas);
    std::vector<double> centres;  // of the rows with ink, top-down
    for (int y = 0; y < kSize; ++y) {
      double sum = 0;
      double weighted = 0;
      for (int x = 0; x < kSize; ++x) {
        sum += c[y * kSize + x];
        weighted += c[y * kSize + x] * x;
      }
      if (sum > 0) centres.push_back(weighted / sum);
    }
    // An EXPECT, because an ASSERT cannot be used in a function that returns a value. The check on
    // the size in the return then keeps the indexing in range; with exactly 10 rows it compares
    // rows 3 and 6.
    EXPECT_GE(centres.size(), 10u);
    // Leave out the serifs' rows at either end.
    return centres.size() < 10 ? 0.0 : centres[3] - centres[centres.size() - 4];
  };
  EXPECT_NEAR(lean(false), 0.0, 0.5);
  EXPECT_GT(lean(true), 1.0);
}

// ---------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------

TEST(FontCalls, RefuseBadArguments) {
  EXPECT_FALSE(CreateFontIndirectA(nullptr));
  Canvas canvas(4, 4);
  TEXTMETRICA tm;
  SIZE size;
  EXPECT_FALSE(GetTextMetricsA(HDC{}, &tm));
  EXPECT_FALSE(GetTextMetricsA(canvas.dc(), nullptr));
  EXPECT_FALSE(GetTextExtentPoint32A(HDC{}, "A", 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), nullptr, 1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), "A", -1, &size));
  EXPECT_FALSE(GetTextExtentPoint32A(canvas.dc(), "A", 1, nullptr));
  // A null pointer is accepted when the count is 0, while the same pointer with a count of 1 is
  // refused above.
  EXPECT_TRUE(GetTextExtentPoint32A(canvas.dc(), nullptr, 0, &size));
  EXPECT_FALSE(TextOutA(HDC{}, 0, 0, "A", 1));
  EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, nullptr, 1));
  EXPECT_FALSE(TextOutA(canvas.dc(), 0, 0, "A", -1));
}

TEST(FontCalls, UnterminatedFaceNameIsCutAtItsField) {
  LOGFONTA lf;
  lf.lfHeight = -11;
  // Fills the whole field and leaves no terminating zero, so the name has to be read by the
  // field's size and not as a C string.
  std::memset(lf.lfFaceName, 'x', sizeof lf.lfFaceName);
  const HFONT font = CreateFontIndirectA(&lf);
  ASSERT_TRUE(font);
  EXPECT_EQ(gdi::FindFont(font)->faceName, std::string(LF_FACESIZE, 'x'));
  // The name of x's matches no installed face, so it resolves to the fallback file.
  EXPECT_EQ(gdi::RealizeFont(*gdi::FindFont(font)).File().path, kDejaVu + "DejaVuSans.ttf");
  EXPECT_TRUE(DeleteObject(font));
}

TEST(FontCalls, DeletedFontIsGone) {
  const HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
  EXPECT_TRUE(DeleteObject(font));
  // A deleted handle must report type 0 and not OBJ_FONT.
  EXPECT_EQ(GetObjectType(font), 0u);
}

// ---------------------------------------------------------------------------
// The code page
// ---------------------------------------------------------------------------

TEST(CodePage, Windows1252ToUnicode) {
  // Bytes 0x80 to 0x9F are where Windows-1252 departs from Latin-1, so most rows lie there. Its
  // undefined bytes, such as 0x81 and 0x8D, map to the control code of the same value.
  static const struct {
    uint8_t byte;
    char32_t unicode;
  } cases[] = {
      {'A', U'A'},    {0x00, 0},      {0x7F, 0x7F},   {0x80, 0x20AC}, {0x81, 0x81}, {0x8A, 0x0160}, {0x8D, 0x8D},
      {0x91, 0x2018}, {0x96, 0x2013}, {0x99, 0x2122}, {0x9F, 0x0178}, {0xA0, 0xA0}, {0xE9, 0xE9},   {0xFF, 0xFF},
  };
  for (const auto& c : cases) EXPECT_EQ(Windows1252ToUnicode(c.byte), c.unicode) << int{c.byte};
}

// A well-formed character without a byte becomes a single '?', however long its sequence. In a
// malformed sequence each rejected byte gives its own '?': two for the overlong form and three for
// the surrogate. Decoding resumes at the next byte, so the '(' after a broken lead byte survives.
TEST(CodePage, Utf8ToWindows1252) {
  // Each row: the UTF-8 text, its Windows-1252 bytes.
  static const test::TextCase cases[] = {
      {"", ""},
      {"Panel 1", "Panel 1"},
      {"caf\xC3\xA9", "caf\xE9"},                  // é
      {"\xE2\x82\xAC 5", "\x80 5"},                // €
      {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},  // curly quotes
      {"\xC5\xB8", "\x9F"},                        // Ÿ
      {"\xC2\x81", "\x81"},                        // an undefined byte's C1 control
      {"\xC2\x80", "?"},                           // U+0080 has no byte: 0x80 is €
      {"\xE4\xB8\xAD", "?"},                       // a CJK character
      {"\xF0\x9F\x98\x80!", "?!"},                 // an emoji
      {"\xC3", "?"},                               // cut short
      {"\xC3(", "?("},                             // a broken sequence
      {"\xC0\xAF", "??"},                          // overlong
      {"\xED\xA0\x80", "???"},                     // a surrogate
      {"\xFF", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToWindows1252(c.given), c.expected) << c.given;
}

TEST(CodePage, UndefinedBytesDrawTheMissingGlyph) {
  Canvas canvas(1, 1);
  SelectedFont font(canvas.dc(), "MS Sans Serif", -11);
  gdi::FontFace& face = font.face();
  // 0x81 and 0x8D have no glyph in the font; 0x80 is the euro sign.
  EXPECT_EQ(face.GlyphFor(0x81).coverage, face.GlyphFor(0x8D).coverage);
  // The euro sign has to differ from the missing glyph; otherwise the equality above would also
  // hold if all glyphs looked alike.
  EXPECT_NE(face.GlyphFor(0x80).coverage, face.GlyphFor(0x81).coverage);
  // The missing glyph must take up room and have a picture, so that an undefined byte shows in the
  // text instead of vanishing.
  EXPECT_GT(face.Advance(0x81), 0);
  EXPECT_FALSE(face.GlyphFor(0x81).coverage.empty());
}

}  // namespace
}  // namespace sf
