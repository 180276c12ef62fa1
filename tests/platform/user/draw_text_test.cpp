// DrawTextA: measuring, prefixes, lines, word breaks, placement, clipping
// and painting.
//
// Most drawings are checked against TextOutA of the characters that should
// appear, placed where they should appear, so that each test pins one rule
// of the layout rather than the rasteriser's pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/user/user.h"
#include "tests/platform/gdi/font_fixture.h"
#include "tests/support/pixel_assert.h"

namespace sf {
namespace {

// The colour of the untouched canvas, which HasInk and the pixel checks rely on.
constexpr Rgb kWhite{0xFFFFFF};
constexpr Rgb kBlack{0x000000};
constexpr int kLine = 13;  // the line height of the 11-pixel font

using Canvas = test::FontCanvas;
using test::SameImages;
using test::SelectedFont;

// A canvas with the 11-pixel font selected.
struct TextCanvas {
  TextCanvas(int width, int height, int bitsPerPixel = 32)
      : canvas(width, height, bitsPerPixel), font(canvas.dc(), "MS Sans Serif", -11) {}
  HDC dc() const { return canvas.dc(); }
  // Declared before font, which selects itself into this canvas's DC: the canvas has to exist
  // first and to outlive the selection.
  Canvas canvas;
  SelectedFont font;
};

// Measures with GetTextExtentPoint32A, so that expected widths do not come from the function under
// test. That call takes "&" as an ordinary character, so callers pass the text as it is drawn,
// without prefixes.
int Width(const std::string& text) {
  TextCanvas c(1, 1);
  SIZE size{};
  EXPECT_TRUE(GetTextExtentPoint32A(c.dc(), text.data(), static_cast<int>(text.size()), &size));
  return size.cx;
}

// rect is a copy, so callers can pass a literal, and anything DrawTextA writes to it is dropped.
int Draw(HDC dc, const std::string& text, RECT rect, UINT format) {
  return DrawTextA(dc, text.data(), static_cast<int>(text.size()), &rect, format);
}

struct Measured {
  RECT rect;
  int height;
};
// DT_CALCRECT makes DrawTextA set the rectangle and draw nothing. start gives the left and top
// that stay fixed and, with DT_WORDBREAK, the width to wrap at.
Measured Measure(HDC dc, const std::string& text, RECT start, UINT format) {
  Measured m{start, 0};
  m.height = DrawTextA(dc, text.data(), static_cast<int>(text.size()), &m.rect, format | DT_CALCRECT);
  return m;
}

// A picture made of TextOutA calls, for comparison.
struct Piece {
  std::string text;
  int x, y;
};
std::vector<Rgb> TextOutPicture(int width, int height, const std::vector<Piece>& pieces) {
  TextCanvas c(width, height);
  // x and y are the top left corner of the text, so a piece can be compared with a line that
  // DrawTextA puts there.
  for (const Piece& p : pieces) TextOutA(c.dc(), p.x, p.y, p.text.data(), static_cast<int>(p.text.size()));
  return c.canvas.Pixels();
}

std::vector<Rgb> DrawTextPicture(int width, int height, const std::string& text, RECT rect, UINT format) {
  TextCanvas c(width, height);
  Draw(c.dc(), text, rect, format);
  return c.canvas.Pixels();
}

// Any pixel that is not white counts, the grey edges of smoothed glyphs included.
bool HasInk(const std::vector<Rgb>& pixels) {
  for (Rgb p : pixels)
    if (p != kWhite) return true;
  return false;
}

// ---------------------------------------------------------------------------
// Measuring
// ---------------------------------------------------------------------------

TEST(DrawTextCalcRect, MeasuresLinesWithoutDrawing) {
  // CR LF is one break and LF CR is two, so "A\n\rB" has an empty line in the middle and three
  // lines in all. In "&&&A" the first two signs draw one "&" and the third marks the A, so the
  // line is as wide as "&A".
  static const struct {
    const char* name;
    const char* text;
    UINT flags;
    const char* widest;  // the widest line as drawn
    int lines;
  } cases[] = {
      {"one_line", "Sheenframe", 0, "Sheenframe", 1},
      {"lf", "AB\nC", 0, "AB", 2},
      {"cr", "A\rBCD", 0, "BCD", 2},
      {"crlf_is_one_break", "A\r\nB", 0, "A", 2},
      {"lfcr_is_two_breaks", "A\n\rB", 0, "A", 3},
      {"empty_is_one_line", "", 0, "", 1},
      {"lone_break", "\n", 0, "", 2},
      {"trailing_break", "Panel\n", 0, "Panel", 2},
      {"double_prefix", "&&", 0, "&", 1},
      {"prefix", "&Apply", 0, "Apply", 1},
      {"trailing_prefix", "A&", 0, "A", 1},
      {"prefix_after_double", "&&&A", 0, "&A", 1},
      {"no_prefix", "&Apply", DT_NOPREFIX, "&Apply", 1},
      {"single_line_keeps_breaks", "A\r\nB", DT_SINGLELINE, "A\r\nB", 1},
      {"single_line_prefix", "&A\nB", DT_SINGLELINE, "A\nB", 1},
  };
  TextCanvas c(40, 40);
  for (const auto& k : cases) {
    // The right and bottom passed in, 30 and 9, must both be replaced: for "AB\nC" they become 5
    // plus the width of "AB" and 7 + 2 * 13 = 33.
    const Measured m = Measure(c.dc(), k.text, {5, 7, 30, 9}, k.flags);
    EXPECT_EQ(m.height, k.lines * kLine) << k.name;
    EXPECT_EQ(m.rect, (RECT{5, 7, 5 + Width(k.widest), 7 + k.lines * kLine})) << k.name;
  }
  // All rows were measured on the one canvas, so this single check covers them all.
  EXPECT_FALSE(HasInk(c.canvas.Pixels()));
}

TEST(DrawTextCalcRect, WidthIsTheWidestLine) {
  TextCanvas c(1, 1);
  const Measured m = Measure(c.dc(), "ab\nSheenframe\nxyz", {}, 0);
  EXPECT_EQ(m.rect.right, Width("Sheenframe"));
  EXPECT_EQ(m.rect.bottom, 3 * kLine);
}

TEST(DrawTextCalcRect, CountLimitsTheText) {
  TextCanvas c(1, 1);
  RECT rect{};
  // Five characters end just before the line feed, so one line is measured although the string
  // goes on.
  EXPECT_EQ(DrawTextA(c.dc(), "Sheen\nframe", 5, &rect, DT_CALCRECT), kLine);
  EXPECT_EQ(rect.right, Width("Sheen"));
  // A negative count reads up to the terminating zero.
  EXPECT_EQ(DrawTextA(c.dc(), "Sheen\nframe", -1, &rect, DT_CALCRECT), 2 * kLine);
  EXPECT_EQ(rect.right, std::max(Width("Sheen"), Width("frame")));
}

// ---------------------------------------------------------------------------
// Drawing a line
// ---------------------------------------------------------------------------

TEST(DrawTextSingleLine, DrawsLikeTextOutAtTheTopLeft) {
  static const struct {
    const char* name;
    const char* text;
    const char* drawn;
  } cases[] = {
      {"plain", "Sheenframe", "Sheenframe"},
      {"breaks_are_glyphs", "A\r\nB", "A\r\nB"},
      {"double_prefix", "Save && close", "Save & close"},
      {"trailing_prefix", "AB&", "AB"},
  };
  for (const auto& k : cases) {
    const std::vector<Rgb> expected = TextOutPicture(90, 24, {{k.drawn, 3, 4}});
    const std::vector<Rgb> actual = DrawTextPicture(90, 24, k.text, {3, 4, 90, 24}, DT_SINGLELINE);
    // Two blank images would compare as equal, so the drawing must first be seen to hold
    // something.
    EXPECT_TRUE(HasInk(actual)) << k.name;
    EXPECT_TRUE(SameImages(expected, actual, 90)) << k.name;
  }
}

TEST(DrawTextSingleLine, PrefixUnderlinesTheNextCharacterOnly) {
  // "&Wg" is "Wg" plus a solid underline across W's advance, nothing else.
  TextCanvas plain(40, 20);
  TextCanvas prefixed(40, 20);
  // Both texts start at the same point, so the two pictures can be compared pixel by pixel.
  Draw(plain.dc(), "Wg", {2, 1, 40, 20}, DT_SINGLELINE | DT_NOPREFIX);
  Draw(prefixed.dc(), "&Wg", {2, 1, 40, 20}, DT_SINGLELINE);
  TEXTMETRICA tm;
  GetTextMetricsA(plain.dc(), &tm);
  const std::vector<Rgb> a = plain.canvas.Pixels();
  const std::vector<Rgb> b = prefixed.canvas.Pixels();
  const int underlineRow = 1 + 10;  // the cell's top + the underline's offset
  const int wWidth = Width("W");
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 40; ++x) {
      const size_t i = static_cast<size_t>(y) * 40 + x;
      const bool underline = y == underlineRow && x >= 2 && x < 2 + wWidth;
      // ASSERT stops at the first wrong pixel, where EXPECT would report hundreds.
      ASSERT_EQ(b[i], underline ? kBlack : a[i]) << "pixel (" << x << ", " << y << ")";
    }
}

TEST(DrawTextSingleLine, PaintsGlyphsOnlyOverTheBackground) {
  const std::string text = "&Sheenframe";
  // Drawn in black on white, this picture tells how far each pixel is covered by the text.
  const std::vector<Rgb> reference = DrawTextPicture(80, 20, text, {1, 2, 80, 20}, DT_SINGLELINE);
  // The fixed seed gives the same noise on each run. Over a noisy ground a filled text background
  // would show, which a white ground would hide.
  std::mt19937 random(7);
  TextCanvas c(80, 20);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x) SetPixelV(c.dc(), x, y, Rgb{static_cast<uint32_t>(random() & 0xFFFFFF)});
  const std::vector<Rgb> before = c.canvas.Pixels();
  const Rgb color = Rgb::FromChannels(20, 120, 220);
  SetTextColor(c.dc(), color);
  Draw(c.dc(), text, {1, 2, 80, 20}, DT_SINGLELINE);
  const std::vector<Rgb> after = c.canvas.Pixels();
  // White in the reference means not covered, so the noise must be intact; black means fully
  // covered, so the text colour must be there. Greys in between are mixed with the noise and are
  // not checked.
  for (size_t i = 0; i < after.size(); ++i) {
    if (reference[i] == kWhite) {
      ASSERT_EQ(after[i], before[i]) << "untouched pixel " << i;
    } else if (reference[i] == kBlack) {
      ASSERT_EQ(after[i], color) << "covered pixel " << i;
    }
  }
}

TEST(DrawTextSingleLine, ClipsToTheRectangleUnlessNoClip) {
  const std::string text = "Sheenframe";
  // 8 pixels high, less than the 13 of the line, so the text is cut at the bottom as well as at
  // the side.
  const RECT clip{10, 4, 30, 12};
  const std::vector<Rgb> whole = TextOutPicture(80, 20, {{text, 10, 4}});
  const std::vector<Rgb> clipped = DrawTextPicture(80, 20, text, clip, DT_SINGLELINE);
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 80; ++x) {
      const size_t i = static_cast<size_t>(y) * 80 + x;
      // Inside the rectangle the pixels must match the whole drawing, so clipping may cut the text
      // but not move it.
      ASSERT_EQ(clipped[i], clip.Contains(x, y) ? whole[i] : kWhite) << "pixel (" << x << ", " << y << ")";
    }
  EXPECT_TRUE(SameImages(whole, DrawTextPicture(80, 20, text, clip, DT_SINGLELINE | DT_NOCLIP), 80));
}

TEST(DrawTextSingleLine, AlignsInTheRectangle) {
  const int w = Width("Panel");
  const RECT r{4, 3, 70, 30};  // 66 x 27
  // The result runs from the rectangle's top to the text's bottom, not just over the text: centred
  // vertically it is 7 + 13 = 20, and at the bottom it is the full 27.
  static const struct {
    const char* name;
    UINT format;
    int x, y;
    int result;
  } cases[] = {
      {"left_top", DT_LEFT | DT_TOP, 4, 3, kLine},
      {"center", DT_CENTER, 4 + (66 - w) / 2, 3, kLine},
      {"right", DT_RIGHT, 70 - w, 3, kLine},
      {"vcenter", DT_VCENTER, 4, 3 + 7, 7 + kLine},  // (27 - 13) / 2
      {"bottom", DT_BOTTOM, 4, 30 - kLine, 27},
      {"center_vcenter", DT_CENTER | DT_VCENTER, 4 + (66 - w) / 2, 10, 7 + kLine},
      {"right_bottom", DT_RIGHT | DT_BOTTOM, 70 - w, 17, 27},
  };
  for (const auto& k : cases) {
    // A new canvas for each row, or the earlier drawings would stay in the picture.
    TextCanvas c(80, 40);
    EXPECT_EQ(Draw(c.dc(), "Panel", r, DT_SINGLELINE | k.format), k.result) << k.name;
    EXPECT_TRUE(SameImages(TextOutPicture(80, 40, {{"Panel", k.x, k.y}}), c.canvas.Pixels(), 80)) << k.name;
  }
}

TEST(DrawTextSingleLine, CentringRoundsDownWhenTheTextIsWider) {
  const int w = Width("Sheenframe");
  const RECT r{20, 0, 30, 20};  // narrower than the text by an odd or even amount
  TextCanvas c(80, 20);
  Draw(c.dc(), "Sheenframe", r, DT_SINGLELINE | DT_CENTER | DT_NOCLIP);
  const int excess = w - 10;
  // C++ division rounds towards zero, which would put an odd excess one pixel too far right. With
  // a text 51 wide the excess is 41 and left is 20 - 21 = -1, as the floor of -20.5 is -21.
  const int left = 20 - (excess + 1) / 2;  // floor of (10 - w) / 2
  EXPECT_TRUE(SameImages(TextOutPicture(80, 20, {{"Sheenframe", left, 0}}), c.canvas.Pixels(), 80));
}

TEST(DrawTextSingleLine, TextColourAndMonochrome) {
  const std::string text = "Wg&Hi";
  const std::vector<Rgb> reference = DrawTextPicture(60, 20, text, {2, 2, 60, 20}, DT_SINGLELINE);
  // One bit for each pixel, so smoothed edges have to turn into either black or white.
  TextCanvas mono(60, 20, 1);
  SetTextColor(mono.dc(), kBlack);
  Draw(mono.dc(), text, {2, 2, 60, 20}, DT_SINGLELINE);
  const std::vector<Rgb> bits = mono.canvas.Pixels();
  // Coverage is 255 less the grey of the reference, and a pixel turns black from 128 up: a grey of
  // 127 gives 128 and black, a grey of 128 gives 127 and white.
  for (size_t i = 0; i < bits.size(); ++i)
    ASSERT_EQ(bits[i], 255 - reference[i].Red() >= 128 ? kBlack : kWhite) << "pixel " << i;
}

TEST(DrawTextSingleLine, FontUnderlineSpansTheLine) {
  TextCanvas plain(60, 20);
  // A bare Canvas, as TextCanvas would select its own font without an underline.
  Canvas lined(60, 20);
  SelectedFont font(lined.dc(), "MS Sans Serif", -11, FW_NORMAL, false, true);
  Draw(plain.dc(), "A B", {3, 0, 60, 20}, DT_SINGLELINE);
  Draw(lined.dc(), "A B", {3, 0, 60, 20}, DT_SINGLELINE);
  // The width takes in the space, so the line must run on under the gap between the letters.
  const int w = Width("A B");
  const std::vector<Rgb> a = plain.canvas.Pixels();
  const std::vector<Rgb> b = lined.Pixels();
  for (int x = 0; x < 60; ++x) {
    // Row 10 is the text's top, 0, plus the underline's offset of 10.
    const size_t i = static_cast<size_t>(10) * 60 + x;
    ASSERT_EQ(b[i], x >= 3 && x < 3 + w ? kBlack : a[i]) << "x " << x;
  }
}

TEST(DrawTextSingleLine, RendersIdenticallyAndPinned) {
  const auto render = [] { return DrawTextPicture(100, 16, "&Sheenframe Panel", {1, 1, 100, 16}, DT_SINGLELINE); };
  const std::vector<Rgb> first = render();
  // A second drawing must match the first, so nothing kept from one call may change the next.
  EXPECT_TRUE(SameImages(first, render(), 100));
  uint32_t hash = 2166136261u;
  // An FNV-1a hash over the low byte of each pixel. Black text on white has equal channels, so one
  // byte stands for all three, and the unsigned product wraps in a defined way.
  for (Rgb p : first) hash = (hash ^ (p.value & 0xFF)) * 16777619u;
  // The pixels of this FreeType and these font files.
  EXPECT_EQ(hash, 878612363u);
}

// ---------------------------------------------------------------------------
// Several lines
// ---------------------------------------------------------------------------

TEST(DrawTextLines, EachLineBelowTheLast) {
  static const struct {
    const char* name;
    UINT format;
  } cases[] = {{"left", DT_LEFT}, {"center", DT_CENTER}, {"right", DT_RIGHT}};
  // The lines expected from "Sheen\r\nframe\n\rA": CR LF breaks once, and LF CR breaks twice and
  // leaves the empty third line.
  const std::vector<std::string> lines = {"Sheen", "frame", "", "A"};
  for (const auto& k : cases) {
    const RECT r{2, 1, 78, 60};
    std::vector<Piece> pieces;
    for (size_t i = 0; i < lines.size(); ++i) {
      const int w = Width(lines[i]);
      // The rectangle runs from 2 to 78 and is 76 wide. Each line is aligned by its own width, not
      // by that of the widest line.
      const int x = k.format == DT_CENTER ? 2 + (76 - w) / 2 : k.format == DT_RIGHT ? 78 - w : 2;
      pieces.push_back({lines[i], x, 1 + static_cast<int>(i) * kLine});
    }
    TextCanvas c(80, 60);
    EXPECT_EQ(Draw(c.dc(), "Sheen\r\nframe\n\rA", r, k.format), 4 * kLine) << k.name;
    EXPECT_TRUE(SameImages(TextOutPicture(80, 60, pieces), c.canvas.Pixels(), 80)) << k.name;
  }
}

TEST(DrawTextLines, VerticalAlignmentIsForSingleLinesOnly) {
  TextCanvas c(60, 60);
  // Without DT_SINGLELINE both vertical flags have no effect, so the lines start at 0 and 13 and
  // not near the middle or bottom of the 60 rows.
  Draw(c.dc(), "A\nB", {0, 0, 60, 60}, DT_VCENTER | DT_BOTTOM);
  EXPECT_TRUE(SameImages(TextOutPicture(60, 60, {{"A", 0, 0}, {"B", 0, kLine}}), c.canvas.Pixels(), 60));
}

TEST(DrawTextLines, WordBreakWrapsAtSpaces) {
  // A line that fits exactly is not broken, while one pixel less sends "bbb" to the next line.
  // Spaces at a break belong to neither line, spaces at the start of the text stay, and a word
  // wider than the rectangle is kept whole.
  static const struct {
    const char* name;
    const char* text;
    const char* widthOf;  // the rectangle is as wide as this string
    int extra;            // plus this many pixels
    std::vector<std::string> lines;
  } cases[] = {
      {"fits", "aaa bbb ccc", "aaa bbb ccc", 0, {"aaa bbb ccc"}},
      {"two_words_fit", "aaa bbb ccc", "aaa bbb", 0, {"aaa bbb", "ccc"}},
      {"one_pixel_short", "aaa bbb aaa", "aaa bbb", -1, {"aaa", "bbb", "aaa"}},
      {"spaces_at_break_vanish", "aaa    bbb", "aaa", 2, {"aaa", "bbb"}},
      {"long_word_overflows", "Sheenframe x", "She", 0, {"Sheenframe", "x"}},
      {"leading_spaces_stay", "  aa bb", "  aa", 0, {"  aa", "bb"}},
      {"explicit_breaks_too", "aa bb\ncc", "aa bb", 0, {"aa bb", "cc"}},
      {"prefix_inside", "&Open file", "Open", 0, {"Open", "file"}},
  };
  for (const auto& k : cases) {
    const int width = Width(k.widthOf) + k.extra;
    TextCanvas c(120, 80);
    // Right sets the width to wrap at and is then replaced by the end of the widest line, which
    // may lie further left or, for a word that overflows, further right. The height starts at 0,
    // so it can only come from the text.
    const Measured m = Measure(c.dc(), k.text, {3, 2, 3 + width, 2}, DT_WORDBREAK);
    int widest = 0;
    std::vector<Piece> pieces;
    for (size_t i = 0; i < k.lines.size(); ++i) {
      widest = std::max(widest, Width(k.lines[i]));
      pieces.push_back({k.lines[i], 3, 2 + static_cast<int>(i) * kLine});
    }
    EXPECT_EQ(m.height, static_cast<int>(k.lines.size()) * kLine) << k.name;
    EXPECT_EQ(m.rect, (RECT{3, 2, 3 + widest, 2 + m.height})) << k.name;
    // DT_NOCLIP lets the long word run past the rectangle, so the picture can be compared with
    // uncut TextOutA pieces.
    Draw(c.dc(), k.text, {3, 2, 3 + width, 80}, DT_WORDBREAK | DT_NOCLIP);
    std::vector<Rgb> expected = TextOutPicture(120, 80, pieces);
    // The mark belongs in row 12, the first line's top of 2 plus the underline's offset of 10.
    if (std::string(k.name) == "prefix_inside") {
      // The underline of the O, which TextOutA does not draw.
      for (int x = 3; x < 3 + Width("O"); ++x) expected[static_cast<size_t>(2 + 10) * 120 + x] = kBlack;
    }
    EXPECT_TRUE(SameImages(expected, c.canvas.Pixels(), 120)) << k.name;
  }
}

TEST(DrawTextLines, ExpandedTabsStopEveryEightAverageWidths) {
  TEXTMETRICA tm;
  {
    TextCanvas probe(1, 1);
    GetTextMetricsA(probe.dc(), &tm);
  }
  // Stops count from the start of the line, not from the last character. "ab" and "c" both end
  // before the next stop, so c stands at one stop and d at two.
  const int stop = 8 * tm.tmAveCharWidth;
  TextCanvas c(160, 20);
  EXPECT_EQ(Measure(c.dc(), "ab\tc\td", {}, DT_EXPANDTABS).rect.right, 2 * stop + Width("d"));
  Draw(c.dc(), "ab\tc\td", {0, 0, 160, 20}, DT_EXPANDTABS);
  EXPECT_TRUE(
      SameImages(TextOutPicture(160, 20, {{"ab", 0, 0}, {"c", stop, 0}, {"d", 2 * stop, 0}}), c.canvas.Pixels(), 160));
}

// ---------------------------------------------------------------------------
// Failures
// ---------------------------------------------------------------------------

TEST(DrawTextCalls, RefuseBadArguments) {
  TextCanvas c(10, 10);
  RECT rect{0, 0, 10, 10};
  // A null DC, a null text and a null rectangle each give 0, and the calls that did get the
  // rectangle leave it as it was.
  EXPECT_EQ(DrawTextA(HDC{}, "A", 1, &rect, 0), 0);
  EXPECT_EQ(DrawTextA(c.dc(), nullptr, 1, &rect, 0), 0);
  EXPECT_EQ(DrawTextA(c.dc(), "A", 1, nullptr, 0), 0);
  EXPECT_EQ(rect, (RECT{0, 0, 10, 10}));
}

TEST(DrawTextCalls, EmptyTextDrawsNothing) {
  TextCanvas c(10, 10);
  // An empty text still counts as one line, so the result is 13 and not the 0 of a failed call. A
  // lone "&" marks nothing and disappears, which makes it the same case.
  EXPECT_EQ(Draw(c.dc(), "", {0, 0, 10, 10}, DT_SINGLELINE), kLine);
  EXPECT_EQ(Draw(c.dc(), "&", {0, 0, 10, 10}, DT_SINGLELINE), kLine);
  EXPECT_FALSE(HasInk(c.canvas.Pixels()));
}

TEST(DrawTextCalls, InvertedAndHugeRectanglesAreSafe) {
  TextCanvas c(20, 20);
  // Right and bottom lie before left and top, so the clip is empty and nothing shows, yet the
  // line's height is still returned.
  EXPECT_EQ(Draw(c.dc(), "Panel", {15, 15, 0, 0}, DT_SINGLELINE), kLine);
  EXPECT_FALSE(HasInk(c.canvas.Pixels()));
  // The width of the first rectangle, INT32_MAX - INT32_MIN, does not fit in 32 bits, so aligning
  // with plain int arithmetic would overflow.
  static const RECT extremes[] = {
      {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
      {INT32_MAX - 1, 0, INT32_MAX, 20},
      {INT32_MIN, 0, INT32_MIN + 1, 20},
  };
  for (const RECT& r : extremes)
    for (UINT format : {DT_SINGLELINE | DT_CENTER | DT_VCENTER, DT_RIGHT | DT_BOTTOM | DT_SINGLELINE, DT_WORDBREAK,
                        DT_CALCRECT | DT_WORDBREAK}) {
      // DT_CALCRECT writes to the rectangle, and the next format has to start from the original.
      RECT copy = r;
      // Alignment in such a rectangle can push the result far past one line, so only a lower bound
      // is checked. A result that wrapped to a negative number would fail it.
      EXPECT_GE(DrawTextA(c.dc(), "Sheen frame\npanel", -1, &copy, format), kLine);
    }
}

}  // namespace
}  // namespace sf
