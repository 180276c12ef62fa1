// Icons: CreateIconIndirect, GetIconInfo and DestroyIcon, and DrawIcon
// through the AND mask and XOR image, by alpha, scaled and clipped.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "tests/platform/gdi/canvas.h"
#include "tests/platform/user/user_fixtures.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {
namespace {

// Checks DrawIcon against reference arithmetic written out here, then the making, reading back and
// destroying of icons. The pattern functions define a 32 x 32 icon that mixes four kinds of mask
// pixel; ScopedIcon builds it, and ExpectedAt predicts each canvas pixel from the same functions.
// Icons with any non-zero alpha take a different path that ignores the mask, so the alpha tests
// give their colours and expected blends by hand. The last group counts live GDI objects to show
// who owns the bitmaps and icons.
constexpr Rgb kPaper{0x336699};

// Bitmap words keep red in bits 16 to 23, while a COLORREF keeps it in the low byte, so the
// channels are taken apart and reassembled. The alpha byte is dropped: word 0x000000C8, blue 200,
// becomes 0xC80000.
Rgb FromWord(uint32_t w) { return Rgb::FromChannels((w >> 16) & 0xFF, (w >> 8) & 0xFF, w & 0xFF); }

// ---------------------------------------------------------------------------
// A 32 x 32 test icon with the four kinds of mask pixel
// ---------------------------------------------------------------------------

enum class Kind { Opaque, Transparent, Invert, Black };

// The cast relies on the order of the enumerators. Row 0 runs Opaque, Transparent, Invert, Black,
// and each row below is shifted one to the right, so (1,1) gives 4 % 4 = 0, Opaque. Coordinates
// must not be negative, or the remainder could match no Kind.
Kind KindAt(int x, int y) { return static_cast<Kind>((x + 3 * y) % 4); }

uint32_t PatternWord(int x, int y) {
  switch (KindAt(x, y)) {
    // At x or y = 31 the channel is 248, so it still fits a byte. Word leaves alpha at 0 here and
    // below, which keeps this icon on the mask path.
    case Kind::Opaque: return Word(Rgb::FromChannels(8 * x, 8 * y, 200));
    case Kind::Invert: return Word(Rgb{0x0F0FF0});
    // Transparent and Black share a zero image word; only the mask tells them apart.
    default: return 0;
  }
}

bool PatternTransparent(int x, int y) {
  const Kind k = KindAt(x, y);
  // An inverting pixel needs the mask to keep the destination, since the image is then XORed into
  // it.
  return k == Kind::Transparent || k == Kind::Invert;
}

// The classic rule spelt out: the mask keeps or clears, the image XORs.
Rgb MaskedReference(int ix, int iy, Rgb dst) {
  // Both operands must be in COLORREF order before the XOR, hence FromWord on the image. At (0,0)
  // the mask clears the destination, and 0 ^ 0xC80000 leaves the image colour.
  const uint32_t kept = PatternTransparent(ix, iy) ? dst.value : 0;
  return Rgb{kept ^ FromWord(PatternWord(ix, iy)).value};
}

// What the canvas pixel (cx, cy) holds after the icon is drawn at (x, y).
Rgb ExpectedAt(int64_t cx, int64_t cy, int x, int y, Rgb paper, bool mono) {
  // The subtraction is done in 64 bits because x may be INT_MIN: 4 - INT_MIN is 2147483652, too
  // large for an int. Narrowing happens only after the range check below.
  const int64_t ix = cx - x, iy = cy - y;
  if (ix < 0 || ix >= 32 || iy < 0 || iy >= 32) return paper;
  const Rgb c = MaskedReference(static_cast<int>(ix), static_cast<int>(iy), paper);
  if (!mono) return c;
  // Black or white is chosen from the finished colour, after the mask and the XOR, not from the
  // image alone.
  return IsWhiteInMono(c) ? Rgb{0xFFFFFF} : Rgb{0};
}

TEST(DrawIcon, MaskAndImageClippedAtEveryEdge) {
  // The canvas is 5 x 4. At (-30, -29) only icon columns 30 and 31 and rows 29 to 31 land on it;
  // at (-31, 3) the single pixel (31, 0) lands on canvas (0, 3); at x = -32 nothing does.
  static const struct {
    const char* name;
    int x, y;
  } cases[] = {
      {"top_left", 0, 0},        {"inside", 2, 1},         {"over_left_top", -30, -29},
      {"over_left", -31, 3},     {"just_left", -32, 0},    {"just_right", 5, 0},
      {"just_below", 0, 4},      {"far_left", INT_MIN, 0}, {"far_right", INT_MAX, INT_MAX},
      {"far_above", 1, INT_MIN},
  };
  ScopedIcon icon(32, 32, PatternWord, PatternTransparent);
  ASSERT_TRUE(icon.get());
  for (const auto& c : cases) {
    Canvas canvas(5, 4, 32, kPaper);
    // Success is reported even when the icon misses the canvas entirely.
    EXPECT_EQ(DrawIcon(canvas.dc(), c.x, c.y, icon.get()), 1) << c.name;
    for (int cy = 0; cy < 4; ++cy)
      for (int cx = 0; cx < 5; ++cx)
        EXPECT_TRUE(PixelIs(canvas.dc(), cx, cy, ExpectedAt(cx, cy, c.x, c.y, kPaper, false))) << c.name;
  }
}

TEST(DrawIcon, TheFourMaskKindsOnePixelEach) {
  // Hand-worked: (0,0) opaque colour, (1,0) transparent, (2,0) inverted
  // through the image, (3,0) opaque black.
  ScopedIcon icon(32, 32, PatternWord, PatternTransparent);
  Canvas canvas(4, 1, 32, kPaper);
  DrawIcon(canvas.dc(), 0, 0, icon.get());
  // The pattern gives red 0, green 0 and blue 200 here, and blue is the high byte of a COLORREF.
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 0, Rgb{0xC80000}));
  EXPECT_TRUE(PixelIs(canvas.dc(), 1, 0, kPaper));
  EXPECT_TRUE(PixelIs(canvas.dc(), 2, 0, Rgb{0x3C6969}));  // 0x336699 ^ 0x0F0FF0
  EXPECT_TRUE(PixelIs(canvas.dc(), 3, 0, Rgb{0}));
}

TEST(DrawIcon, OntoMonochromeTakesTheNearerOfBlackAndWhite) {
  ScopedIcon icon(32, 32, PatternWord, PatternTransparent);
  for (const Rgb paper : {Rgb{0}, Rgb{0xFFFFFF}}) {
    // 20 pixels wide, so the icon crosses a byte of the packed rows.
    Canvas canvas(20, 3, 1, paper);
    // Canvas rows 0 and 1 take icon rows 30 and 31, and row 2 lies below the icon and stays paper.
    // Green is at least 240 in those icon rows, and 240 * 59 = 14160 already makes opaque pixels
    // white. Inverted pixels come out like the paper: on black 0x0F0FF0 weighs 8250, on white
    // 0xF0F00F weighs 17250.
    DrawIcon(canvas.dc(), -5, -30, icon.get());
    for (int cy = 0; cy < 3; ++cy)
      for (int cx = 0; cx < 20; ++cx)
        EXPECT_TRUE(PixelIs(canvas.dc(), cx, cy, ExpectedAt(cx, cy, -5, -30, paper, true))) << "paper " << paper.value;
  }
}

// ---------------------------------------------------------------------------
// Alpha
// ---------------------------------------------------------------------------

TEST(DrawIcon, AlphaBlendsStraightColourRoundedToNearest) {
  // Each channel is (colour * alpha + dst * (255 - alpha)) / 255, rounded. In the last case the
  // low byte is (48 * 200 + 208 * 55) / 255 = 82.5 and a little more, so 83, or 0x53. The colour
  // is not premultiplied.
  static const struct {
    uint32_t alpha;
    uint32_t color, dst, expected;  // COLORREF values
  } cases[] = {
      {255, 0x0000FF, 0x336699, 0x0000FF}, {128, 0x000001, 0x000000, 0x000001},  // 128 / 255 rounds up to 1
      {128, 0xFFFFFF, 0x000000, 0x808080}, {127, 0x000000, 0xFFFFFF, 0x808080},
      {1, 0xFFFFFF, 0x000000, 0x010101},   {200, 0x102030, 0xF0E0D0, 0x404953},
  };
  for (const auto& c : cases) {
    // Every pixel says transparent in the mask, which an alpha icon ignores.
    ScopedIcon icon(
        1, 1, [&](int, int) { return Word(Rgb{c.color}, c.alpha); }, [](int, int) { return true; });
    Canvas canvas(2, 2, 32, Rgb{c.dst});
    EXPECT_EQ(DrawIcon(canvas.dc(), 1, 0, icon.get()), 1);
    // The icon is a single pixel stretched to 32 x 32, so it also covers the canvas row below its
    // origin.
    EXPECT_TRUE(PixelIs(canvas.dc(), 1, 1, Rgb{c.expected})) << "alpha " << c.alpha;
    // Column 0 lies left of the icon's origin at x = 1 and must keep the destination colour.
    EXPECT_TRUE(PixelIs(canvas.dc(), 0, 1, Rgb{c.dst})) << "alpha " << c.alpha;
  }
}

TEST(DrawIcon, OneAlphaPixelMakesTheWholeIconAnAlphaIcon) {
  // Left half: alpha 0 over an opaque mask, so nothing shows. Right half:
  // alpha 255 over a transparent mask, so the colour shows.
  const auto word = [](int x, int) { return x < 16 ? Word(Rgb{0x00FF00}) : Word(Rgb{0xFF0000}, 255); };
  // Mask and alpha contradict each other in both halves. Drawn by the mask, the left would turn
  // green and the right would become 0x336699 ^ 0xFF0000 = 0xCC6699.
  const auto transparent = [](int x, int) { return x >= 16; };
  ScopedIcon icon(32, 32, word, transparent);
  // Column 32 is one past the icon, so the wider canvas shows where it ends.
  Canvas canvas(33, 2, 32, kPaper);
  DrawIcon(canvas.dc(), 0, 0, icon.get());
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 1, kPaper));
  EXPECT_TRUE(PixelIs(canvas.dc(), 15, 0, kPaper));
  EXPECT_TRUE(PixelIs(canvas.dc(), 16, 0, Rgb{0xFF0000}));
  EXPECT_TRUE(PixelIs(canvas.dc(), 31, 1, Rgb{0xFF0000}));
  EXPECT_TRUE(PixelIs(canvas.dc(), 32, 0, kPaper));
}

TEST(DrawIcon, AlphaOntoMonochrome) {
  // The blend comes first and the black or white choice second: 0xC8 in all channels weighs 20000
  // against the limit of 12800, while 0x64 weighs 10000 and falls to black although the icon's
  // colour is white.
  static const struct {
    uint32_t alpha;
    uint32_t color;
    Rgb paper, expected;
  } cases[] = {
      {200, 0xFFFFFF, Rgb{0}, Rgb{0xFFFFFF}},  // blends to 0xC8C8C8
      {100, 0xFFFFFF, Rgb{0}, Rgb{0}},         // blends to 0x646464
      {255, 0x000000, Rgb{0xFFFFFF}, Rgb{0}},
  };
  for (const auto& c : cases) {
    ScopedIcon icon(
        1, 1, [&](int, int) { return Word(Rgb{c.color}, c.alpha); }, [](int, int) { return false; });
    // Pixel 8 is the first bit of the second byte and pixel 7 the last bit of the first, so a
    // write that touched the wrong byte would show.
    Canvas canvas(9, 1, 1, c.paper);
    DrawIcon(canvas.dc(), 8, 0, icon.get());
    EXPECT_TRUE(PixelIs(canvas.dc(), 8, 0, c.expected)) << "alpha " << c.alpha;
    EXPECT_TRUE(PixelIs(canvas.dc(), 7, 0, c.paper)) << "alpha " << c.alpha;
  }
}

// ---------------------------------------------------------------------------
// Scaling to 32 x 32
// ---------------------------------------------------------------------------

TEST(DrawIcon, OtherSizesAreScaledNearestToThirtyTwo) {
  // The two axes scale independently: 5 x 40 stretches across and shrinks down, and 33 x 31 is one
  // off on either side of 32.
  static const struct { int w, h; } cases[] = {{1, 1}, {2, 2}, {16, 16}, {33, 31}, {48, 48}, {64, 64}, {5, 40}};
  for (const auto& c : cases) {
    // Every source pixel stores its own coordinates as red and green, so a mismatch tells which
    // pixel was read. The largest coordinate, 63, fits a channel.
    ScopedIcon icon(
        c.w, c.h, [](int x, int y) { return Word(Rgb::FromChannels(x, y, 7)); }, [](int, int) { return false; });
    Canvas canvas(34, 34, 32, kPaper);
    DrawIcon(canvas.dc(), 1, 1, icon.get());
    const std::string name = std::to_string(c.w) + "x" + std::to_string(c.h);
    // Runs one pixel beyond the icon on each side, onto the border that drawing at (1,1) leaves in
    // the 34 x 34 canvas.
    for (int j = -1; j <= 32; ++j) {
      for (int i = -1; i <= 32; ++i) {
        // The centre of drawn pixel i is (i + 0.5) * w / 32, which in whole numbers is (2 * i + 1)
        // * w / 64. For w = 48 and i = 1 that is 144 / 64, so column 2. Border pixels skip the
        // formula and expect paper.
        const bool inside = i >= 0 && i < 32 && j >= 0 && j < 32;
        // The source pixel under the centre of each drawn pixel.
        const Rgb expected = inside ? Rgb::FromChannels((2 * i + 1) * c.w / 64, (2 * j + 1) * c.h / 64, 7) : kPaper;
        EXPECT_TRUE(PixelIs(canvas.dc(), 1 + i, 1 + j, expected)) << name;
      }
    }
    if (HasFailure()) return;
  }
}

TEST(DrawIcon, ScalingByHand) {
  ScopedIcon doubled(
      2, 2, [](int x, int y) { return Word(Rgb::FromChannels(x, y, 7)); }, [](int, int) { return false; });
  ScopedIcon shrunk(
      48, 1, [](int x, int) { return Word(Rgb::FromChannels(x, 0, 7)); }, [](int, int) { return false; });
  Canvas canvas(32, 32, 32, kPaper);
  DrawIcon(canvas.dc(), 0, 0, doubled.get());
  // Each of the 2 x 2 source pixels covers a 16 x 16 block, so the colour changes between 15 and
  // 16: 31 * 2 / 64 = 0, but 33 * 2 / 64 = 1.
  EXPECT_TRUE(PixelIs(canvas.dc(), 15, 15, Rgb::FromChannels(0, 0, 7)));
  EXPECT_TRUE(PixelIs(canvas.dc(), 16, 15, Rgb::FromChannels(1, 0, 7)));
  EXPECT_TRUE(PixelIs(canvas.dc(), 15, 16, Rgb::FromChannels(0, 1, 7)));
  EXPECT_TRUE(PixelIs(canvas.dc(), 31, 31, Rgb::FromChannels(1, 1, 7)));
  // 48 columns into 32: the sources of the first four are 0, 2, 3 and 5.
  DrawIcon(canvas.dc(), 0, 0, shrunk.get());
  const int sources[] = {0, 2, 3, 5};
  // Row 9 serves as well as another, since the one source row is stretched over all 32. The icon
  // is opaque, so nothing of the doubled one shows through.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(PixelIs(canvas.dc(), i, 9, Rgb::FromChannels(sources[i], 0, 7)));
}

// ---------------------------------------------------------------------------
// Other destinations and bad arguments
// ---------------------------------------------------------------------------

TEST(DrawIcon, IntoAWindowAndIntoNothing) {
  ScopedIcon icon(32, 32, PatternWord, PatternTransparent);
  ScopedWindow window(3, 3);
  EXPECT_EQ(DrawIcon(window.dc(), 0, 0, icon.get()), 1);
  EXPECT_TRUE(PixelIs(window.dc(), 0, 0, ExpectedAt(0, 0, 0, 0, Rgb{0xFFFFFF}, false)));
  // (2 + 3 * 2) % 4 = 0, so this pixel, like (0,0), is opaque and shows the image colour.
  EXPECT_TRUE(PixelIs(window.dc(), 2, 2, ExpectedAt(2, 2, 0, 0, Rgb{0xFFFFFF}, false)));
  ScopedWindow empty(0, 0);
  EXPECT_EQ(DrawIcon(empty.dc(), 0, 0, icon.get()), 1) << "a DC with no surface draws nothing";
}

TEST(DrawIcon, BadHandlesFail) {
  Canvas canvas(2, 2, 32, kPaper);
  HICON stale;
  {
    ScopedIcon icon(
        1, 1, [](int, int) { return 0u; }, [](int, int) { return false; });
    stale = icon.get();
    // Tested while the icon is still alive, so the empty DC is the only thing wrong.
    EXPECT_EQ(DrawIcon(HDC{}, 0, 0, icon.get()), 0);
  }
  // The handle was copied out of the block, whose end destroyed the icon.
  EXPECT_EQ(DrawIcon(canvas.dc(), 0, 0, stale), 0);
  EXPECT_EQ(DrawIcon(canvas.dc(), 0, 0, HICON{}), 0);
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 0, kPaper));
}

// ---------------------------------------------------------------------------
// Making, reading back and destroying icons
// ---------------------------------------------------------------------------

TEST(CreateIconIndirect, RefusesMissingOrMismatchedBitmaps) {
  ScopedBitmap color(CreateBitmap(4, 4, 1, 32, nullptr));
  ScopedBitmap mask(CreateBitmap(4, 4, 1, 1, nullptr));
  ScopedBitmap tallMask(CreateBitmap(4, 8, 1, 1, nullptr));
  ScopedBitmap narrowMask(CreateBitmap(3, 4, 1, 1, nullptr));
  const HBITMAP stale = CreateBitmap(4, 4, 1, 1, nullptr);
  DeleteObject(stale);
  static const struct {
    const char* name;
    int color, mask;  // 0 none, 1 good, 2 taller, 3 narrower, 4 stale
  } cases[] = {
      {"no_colour", 0, 1},     {"no_mask", 1, 0},    {"mask_taller", 1, 2},
      {"mask_narrower", 1, 3}, {"stale_mask", 1, 4}, {"stale_colour", 4, 1},
  };
  // Indexed by the codes in the table above; entry 1 is the good mask.
  const HBITMAP choices[] = {HBITMAP{}, mask.get(), tallMask.get(), narrowMask.get(), stale};
  for (const auto& c : cases) {
    ICONINFO info;
    // Code 1 means the good colour bitmap here, which choices does not hold; the other codes are
    // shared with the mask.
    info.hbmColor = c.color == 1 ? color.get() : choices[c.color];
    info.hbmMask = choices[c.mask];
    EXPECT_FALSE(CreateIconIndirect(&info)) << c.name;
  }
  EXPECT_FALSE(CreateIconIndirect(nullptr));
}

TEST(CreateIconIndirect, KeepsItsOwnCopies) {
  // The icon outlives the bitmaps it was made from (ScopedIcon deletes them
  // at once) and does not change when they would have.
  ScopedIcon icon(32, 32, PatternWord, PatternTransparent);
  Canvas canvas(2, 1, 32, kPaper);
  DrawIcon(canvas.dc(), 0, 0, icon.get());
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 0, ExpectedAt(0, 0, 0, 0, kPaper, false)));
  // Pixel 0 needs the image and this one the mask, so both copies are shown to have survived.
  EXPECT_TRUE(PixelIs(canvas.dc(), 1, 0, kPaper));
}

TEST(CreateIconIndirect, AMonochromeImageDrawsBlackAndWhite) {
  // A set bit is white, so even columns are white. The mask below is all opaque, so the image
  // replaces the paper.
  ScopedBitmap color(MonoBitmap(32, 32, [](int x, int) { return x % 2 == 0; }));
  ScopedBitmap mask(MonoBitmap(32, 32, [](int, int) { return false; }));
  ICONINFO info;
  info.hbmColor = color.get();
  info.hbmMask = mask.get();
  // ScopedIcon builds only 32-bit images, so this icon is made by hand and must be destroyed by
  // hand at the end.
  const HICON icon = CreateIconIndirect(&info);
  ASSERT_TRUE(icon);
  Canvas canvas(2, 1, 32, kPaper);
  DrawIcon(canvas.dc(), 0, 0, icon);
  EXPECT_TRUE(PixelIs(canvas.dc(), 0, 0, Rgb{0xFFFFFF}));
  EXPECT_TRUE(PixelIs(canvas.dc(), 1, 0, Rgb{0}));
  DestroyIcon(icon);
}

TEST(GetIconInfo, HandsBackNewCopiesOfBothBitmaps) {
  // One pixel, the last, carries alpha 0x80; the others carry 0, so the alpha byte must survive
  // the round trip.
  const auto word = [](int x, int y) { return x == 2 && y == 1 ? 0x80112233u : Word(Rgb::FromChannels(x, y, 9)); };
  const auto transparent = [](int x, int y) { return (x + y) % 2 == 1; };
  ScopedIcon icon(3, 2, word, transparent);
  // Counted after the icon exists, so the difference below comes from GetIconInfo alone.
  const int bitmapsBefore = GdiLiveObjectCount(ObjectKind::Bitmap);
  ICONINFO info;
  ASSERT_EQ(GetIconInfo(icon.get(), &info), 1);
  // The caller owns both returned bitmaps; these owners delete them when the test ends.
  ScopedBitmap color(info.hbmColor);
  ScopedBitmap mask(info.hbmMask);
  EXPECT_EQ(GdiLiveObjectCount(ObjectKind::Bitmap), bitmapsBefore + 2);
  EXPECT_EQ(info.fIcon, 1);
  // 3 / 2 and 2 / 2 are both 1 in whole numbers, the centre of a 3 x 2 icon.
  EXPECT_EQ(info.xHotspot, 1u);
  EXPECT_EQ(info.yHotspot, 1u);

  std::vector<uint32_t> words(6);
  ASSERT_EQ(GetBitmapBits(color.get(), 24, words.data()), 24);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(words[i], word(i % 3, i / 3)) << "pixel " << i << ", alpha included";
  BITMAP bm;
  ASSERT_NE(GetObject(mask.get(), sizeof bm, &bm), 0);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  uint8_t bits[4] = {};
  // Three pixels are padded to 16 bits, so each row takes two bytes and row 1 starts at bits[2].
  // Only the top three bits belong to pixels, and the 0xE0 below leaves out the padding.
  ASSERT_EQ(GetBitmapBits(mask.get(), 4, bits), 4);
  EXPECT_EQ(bits[0] & 0xE0, 0x40) << "row 0: . X .";
  EXPECT_EQ(bits[2] & 0xE0, 0xA0) << "row 1: X . X";
}

TEST(GetIconInfo, FailsForABadIcon) {
  ICONINFO info;
  EXPECT_EQ(GetIconInfo(HICON{}, &info), 0);
  // After a failure the field is still empty, so a caller has nothing to delete.
  EXPECT_FALSE(info.hbmColor);
  ScopedIcon icon(
      1, 1, [](int, int) { return 0u; }, [](int, int) { return false; });
  EXPECT_EQ(GetIconInfo(icon.get(), nullptr), 0);
}

TEST(DestroyIcon, OnceOnly) {
  ScopedBitmap color(CreateBitmap(2, 2, 1, 32, nullptr));
  ScopedBitmap mask(CreateBitmap(2, 2, 1, 1, nullptr));
  ICONINFO info;
  info.hbmColor = color.get();
  info.hbmMask = mask.get();
  const int before = GdiLiveObjectCount(ObjectKind::Icon);
  const HICON icon = CreateIconIndirect(&info);
  EXPECT_EQ(GdiLiveObjectCount(ObjectKind::Icon), before + 1);
  // The refusal must also leave the icon alive, which the successful DestroyIcon next confirms.
  EXPECT_EQ(DeleteObject(icon), 0) << "icons are not GDI's to delete";
  EXPECT_EQ(DestroyIcon(icon), 1);
  EXPECT_EQ(DestroyIcon(icon), 0);
  // The count drops by one only, so the second, failing call released nothing.
  EXPECT_EQ(GdiLiveObjectCount(ObjectKind::Icon), before);
}

}  // namespace
}  // namespace sf::test
