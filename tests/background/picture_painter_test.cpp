// TransparentBlit, PaintPicture and PaintPictureStretched: exact pixels on
// small canvases, against per-pixel references of what each promises, and
// the ownership rules (palettes, the picture's own handle, nothing created
// before a refused picture).
#include "background/picture_painter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/base/automation_error.h"
#include "platform/ole/picture.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/platform/user/user_fixtures.h"
#include "tests/support/leak_check.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {
namespace {

constexpr Rgb kKey{0xFF00FF};
constexpr Rgb kRed{0x0000FF};
constexpr Rgb kGreen{0x00FF00};
constexpr Rgb kBlue{0xFF0000};
constexpr Rgb kWhite{0xFFFFFF};
constexpr Rgb kBlack{0x000000};
constexpr Rgb kButtonFace{0xC0C0C0};
constexpr OleColor kButtonFaceKey = OleColor::SystemColor(COLOR_BTNFACE);  // 0x8000000F

using PixelFunction = std::function<Rgb(int, int)>;

void PaintCanvas(Canvas& canvas, const PixelFunction& color) {
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = 0; x < canvas.width(); ++x) SetPixelV(canvas.dc(), x, y, color(x, y));
}

// A destination pattern that no source below uses, so that every kept
// destination pixel is told apart from a copied one.
Rgb Paper(int x, int y) { return (x + y) % 2 ? Rgb{0x203040} : Rgb{0x405060}; }

// Every pixel of the canvas against the reference; on a mismatch the
// canvas is written as a PNG and the first few differences are listed.
::testing::AssertionResult CanvasMatches(const Canvas& canvas, const PixelFunction& expected, const std::string& name) {
  int wrong = 0;
  std::string message;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      const auto check = PixelIs(canvas.dc(), x, y, expected(x, y));
      if (!check && ++wrong <= 4) message += std::string(check.message()) + "\n";
    }
  }
  if (wrong == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << ": " << wrong << " pixels differ\n"
                                       << message << "actual: " << SaveTestPicture(canvas.dc(), name);
}

// A bitmap picture that owns its bitmap, from a colour per pixel.
Ref<Picture> BitmapPicture(int w, int h, const PixelFunction& color) {
  return CreatePictureFromBitmap(ColorBitmap(w, h, [&](int x, int y) { return Word(color(x, y)); }), true);
}

// The picture's bitmap is alive and in no DC (it can be selected again).
::testing::AssertionResult BitmapIsLiveAndFree(const Picture& picture) {
  const HBITMAP bitmap = picture.Bitmap();
  if (GetObjectType(bitmap) != OBJ_BITMAP) return ::testing::AssertionFailure() << "the picture's bitmap is gone";
  const HDC dc = CreateCompatibleDC(HDC{});
  const HGDIOBJ previous = SelectObject(dc, bitmap);
  SelectObject(dc, previous);
  DeleteDC(dc);
  if (!previous) return ::testing::AssertionFailure() << "the picture's bitmap is still selected into a DC";
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult IconIsLive(HICON icon) {
  ICONINFO info;
  if (!GetIconInfo(icon, &info)) return ::testing::AssertionFailure() << "the picture's icon is gone";
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// TransparentBlit
// ---------------------------------------------------------------------------

// Copies (sx, sy, w, h) of `source` onto `destination` at (x, y) and checks
// every destination pixel against the stated result.
void ExpectKeyedCopy(Canvas& destination, const Canvas& source, int x, int y, int w, int h, int sx, int sy,
                     OleColor key, Rgb keyRGB, const std::string& name) {
  const std::vector<uint32_t> before = destination.Pixels();
  const std::vector<uint32_t> sourceBefore = source.Pixels();
  TransparentBlit(destination.dc(), x, y, w, h, source.dc(), sx, sy, key, HPALETTE{});
  const auto expected = [&](int px, int py) {
    const Rgb old{before[static_cast<size_t>(py) * destination.width() + px]};
    if (px < x || px >= x + w || py < y || py >= y + h) return old;
    const Rgb src{sourceBefore[static_cast<size_t>(py - y + sy) * source.width() + (px - x + sx)]};
    return src == keyRGB ? old : src;
  };
  EXPECT_TRUE(CanvasMatches(destination, expected, name));
}

TEST(TransparentBlit, SourceWithoutKeyIsCopiedUnchanged) {
  Canvas destination(10, 8);
  PaintCanvas(destination, Paper);
  Canvas source(6, 5);
  PaintCanvas(source, [](int x, int y) { return Rgb::FromChannels(40 * x, 50 * y, 7); });
  ExpectKeyedCopy(destination, source, 2, 1, 6, 5, 0, 0, kKey, kKey, "no_key_pixel");
  EXPECT_TRUE(PixelIs(destination.dc(), 2, 1, Rgb::FromChannels(0, 0, 7)));
  EXPECT_TRUE(PixelIs(destination.dc(), 7, 5, Rgb::FromChannels(200, 200, 7)));
}

TEST(TransparentBlit, SourceOfOnlyTheKeyLeavesTheDestination) {
  Canvas destination(10, 8);
  PaintCanvas(destination, Paper);
  const std::vector<uint32_t> before = destination.Pixels();
  Canvas source(10, 8, 32, kKey);
  TransparentBlit(destination.dc(), 0, 0, 10, 8, source.dc(), 0, 0, kKey, HPALETTE{});
  EXPECT_EQ(destination.Pixels(), before);
}

// A small mixed source spelt out as a pixel map: K is the key, and so the
// paper (.) shows through there; the near-key colour k is no key.
TEST(TransparentBlit, MixedSourceKeepsDestinationAtKeyPixelsOnly) {
  static constexpr Rgb kNearKey{0xFE00FF};
  static constexpr const char* kSource[] = {"KRGK", "BKkR", "KKKK"};
  Canvas destination(6, 5, 32, kWhite);
  Canvas source(4, 3);
  PaintCanvas(source, [](int x, int y) {
    switch (kSource[y][x]) {
      case 'K': return kKey;
      case 'R': return kRed;
      case 'G': return kGreen;
      case 'B': return kBlue;
      default: return kNearKey;
    }
  });
  TransparentBlit(destination.dc(), 1, 1, 4, 3, source.dc(), 0, 0, kKey, HPALETTE{});
  EXPECT_EQ(destination.Map({{kWhite, '.'}, {kKey, 'K'}, {kRed, 'R'}, {kGreen, 'G'}, {kBlue, 'B'}, {kNearKey, 'k'}}),
            "......\n"
            "..RG..\n"
            ".B.kR.\n"
            "......\n"
            "......\n");
}

// Seeded random rectangles, sources of a few colours (the key among them,
// with and without a top byte, which is no colour), and sometimes the
// destination's own canvas as the source: the result must be the stated
// per-pixel rule every time. Case n can be replayed alone by its seed.
TEST(TransparentBlit, RandomRectanglesMatchThePerPixelRule) {
  constexpr uint32_t kWords[] = {0x00FF00FF, 0x80FF00FF, 0x00FE00FF, 0x00123456, 0x00000000, 0x00FFFFFF};
  for (uint32_t n = 0; n < 60; ++n) {
    std::mt19937 random(n);
    const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    Canvas destination(16, 12);
    PaintCanvas(destination, Paper);
    Canvas other(14, 10);
    std::vector<uint32_t> words(14 * 10);
    for (uint32_t& word : words) word = kWords[pick(0, 5)];
    SetBitmapBits(other.bitmap(), static_cast<DWORD>(words.size() * 4), words.data());
    const bool sameCanvas = n % 5 == 4;
    const Canvas& source = sameCanvas ? destination : other;
    const int w = pick(1, source.width()), h = pick(1, source.height());
    const int sx = pick(0, source.width() - w), sy = pick(0, source.height() - h);
    const int x = pick(0, 16 - w), y = pick(0, 12 - h);
    ExpectKeyedCopy(destination, source, x, y, w, h, sx, sy, kKey, kKey, "random_" + std::to_string(n));
    if (HasFailure()) FAIL() << "case " << n;
  }
}

TEST(TransparentBlit, SystemColourKeyFollowsTheCurrentScheme) {
  ScopedColorScheme scheme;
  Canvas source(4, 1);
  PaintCanvas(source, [](int x, int) { return x % 2 ? kButtonFace : kGreen; });
  {
    Canvas destination(4, 1);
    PaintCanvas(destination, Paper);
    ExpectKeyedCopy(destination, source, 0, 0, 4, 1, 0, 0, kButtonFaceKey, kButtonFace, "classic_button_face");
    EXPECT_TRUE(PixelIs(destination.dc(), 1, 0, Paper(1, 0)));
  }
  const int index = COLOR_BTNFACE;
  SetSysColors(1, &index, &kGreen);
  {
    Canvas destination(4, 1);
    PaintCanvas(destination, Paper);
    ExpectKeyedCopy(destination, source, 0, 0, 4, 1, 0, 0, kButtonFaceKey, kGreen, "green_button_face");
    EXPECT_TRUE(PixelIs(destination.dc(), 1, 0, kButtonFace));
    EXPECT_TRUE(PixelIs(destination.dc(), 0, 0, Paper(0, 0)));
  }
  ResetSysColors();
  Canvas destination(4, 1);
  PaintCanvas(destination, Paper);
  ExpectKeyedCopy(destination, source, 0, 0, 4, 1, 0, 0, kButtonFaceKey, kButtonFace, "reset_button_face");
}

// A monochrome source arrives in the source DC's own colours (1 its
// background, 0 its text colour), and the key applies to those colours.
TEST(TransparentBlit, MonochromeSourceKeepsItsDcColours) {
  Canvas source(8, 1, 1, kBlack);
  for (int x = 0; x < 8; x += 2) SetPixelV(source.dc(), x, 0, kWhite);
  SetBkColor(source.dc(), kRed);
  SetTextColor(source.dc(), kBlue);
  Canvas destination(8, 1);
  PaintCanvas(destination, Paper);
  TransparentBlit(destination.dc(), 0, 0, 8, 1, source.dc(), 0, 0, kRed, HPALETTE{});
  EXPECT_TRUE(CanvasMatches(
      destination, [](int x, int y) { return x % 2 ? kBlue : Paper(x, y); }, "mono_source"));
}

// The destination is read back and written through its own DC: a window's
// DC works like a memory DC.
TEST(TransparentBlit, WindowDestination) {
  ScopedWindow window(6, 4);
  Canvas source(6, 4);
  PaintCanvas(source, [](int x, int) { return x < 3 ? kKey : kGreen; });
  TransparentBlit(window.dc(), 0, 0, 6, 4, source.dc(), 0, 0, kKey, HPALETTE{});
  EXPECT_TRUE(PixelIs(window.dc(), 0, 0, kWhite));
  EXPECT_TRUE(PixelIs(window.dc(), 5, 3, kGreen));
}

// Empty or negative extents and rectangles hanging over the edges copy
// nothing outside the bitmaps and leak nothing.
TEST(TransparentBlit, DegenerateAndClippedRectangles) {
  static const struct {
    const char* name;
    int x, y, w, h;
  } cases[] = {
      {"zero_width", 1, 1, 0, 3},       {"zero_height", 1, 1, 3, 0},     {"negative_width", 4, 1, -3, 2},
      {"negative_height", 1, 4, 2, -3}, {"far_outside", 100, 100, 4, 4}, {"before_origin", -10, -10, 4, 4},
  };
  Canvas source(4, 4, 32, kGreen);
  for (const auto& c : cases) {
    Canvas destination(6, 6);
    PaintCanvas(destination, Paper);
    const std::vector<uint32_t> before = destination.Pixels();
    TransparentBlit(destination.dc(), c.x, c.y, c.w, c.h, source.dc(), 0, 0, kKey, HPALETTE{});
    EXPECT_EQ(destination.Pixels(), before) << c.name;
  }
  Canvas destination(6, 6);
  PaintCanvas(destination, Paper);
  TransparentBlit(destination.dc(), 4, 4, 4, 4, source.dc(), 0, 0, kKey, HPALETTE{});
  EXPECT_TRUE(CanvasMatches(
      destination, [](int x, int y) { return x >= 4 && y >= 4 ? kGreen : Paper(x, y); }, "over_the_edge"));
}

TEST(TransparentBlit, CallersPaletteSurvivesAndItsOwnIsGone) {
  Canvas source(2, 1);
  PaintCanvas(source, [](int x, int) { return x ? kKey : kGreen; });
  Canvas destination(2, 1, 32, kWhite);
  const int palettesBefore = GdiLiveObjectCount(ObjectKind::Palette);
  TransparentBlit(destination.dc(), 0, 0, 2, 1, source.dc(), 0, 0, kKey, HPALETTE{});
  EXPECT_EQ(GdiLiveObjectCount(ObjectKind::Palette), palettesBefore);

  const HPALETTE palette = CreateHalftonePalette(HDC{});
  TransparentBlit(destination.dc(), 0, 0, 2, 1, source.dc(), 0, 0, kKey, palette);
  EXPECT_EQ(GetObjectType(palette), static_cast<DWORD>(OBJ_PAL));
  EXPECT_EQ(GdiLiveObjectCount(ObjectKind::Palette), palettesBefore + 1);
  // Deleting fails while any DC still has it selected.
  EXPECT_NE(DeleteObject(palette), 0);
  EXPECT_TRUE(PixelIs(destination.dc(), 0, 0, kGreen));
  EXPECT_TRUE(PixelIs(destination.dc(), 1, 0, kWhite));
}

// A key given as a palette index is looked up in the call's palette: the
// halftone palette made for the call when the caller gives none (entry 5
// of its colour cube is pure blue).
TEST(TransparentBlit, PaletteIndexKeyUsesTheCallsPalette) {
  constexpr OleColor kPaletteEntry5{0x01000005};
  Canvas source(2, 1);
  PaintCanvas(source, [](int x, int) { return x ? kBlue : kGreen; });
  Canvas destination(2, 1);
  PaintCanvas(destination, Paper);
  ExpectKeyedCopy(destination, source, 0, 0, 2, 1, 0, 0, kPaletteEntry5, kBlue, "palette_index_key");
}

// ---------------------------------------------------------------------------
// PaintPicture
// ---------------------------------------------------------------------------

TEST(PaintPicture, BitmapFromItsSourceOrigin) {
  const Ref<Picture> picture =
      BitmapPicture(6, 5, [](int x, int y) { return (x + y) % 3 == 0 ? kKey : Rgb::FromChannels(30 * x, 40 * y, 99); });
  Canvas destination(8, 8);
  PaintCanvas(destination, Paper);
  PaintPicture(destination.dc(), 3, 2, 4, 3, picture.get(), 1, 2, kKey, HPALETTE{});
  const auto expected = [](int x, int y) {
    if (x < 3 || x >= 7 || y < 2 || y >= 5) return Paper(x, y);
    const int px = x - 3 + 1, py = y - 2 + 2;
    return (px + py) % 3 == 0 ? Paper(x, y) : Rgb::FromChannels(30 * px, 40 * py, 99);
  };
  EXPECT_TRUE(CanvasMatches(destination, expected, "paint_picture_bitmap"));
  EXPECT_TRUE(BitmapIsLiveAndFree(*picture));
}

// A 32 x 32 icon (the size DrawIcon draws): a transparent band on the left,
// a block of the key colour, red, and green at the bottom.
enum class IconPixel { Transparent, Key, Red, Green };

IconPixel IconPixelAt(int x, int y) {
  if (x < 8) return IconPixel::Transparent;
  if (x < 16 && y < 16) return IconPixel::Key;
  return y >= 24 ? IconPixel::Green : IconPixel::Red;
}

Rgb IconColor(IconPixel p) {
  constexpr Rgb kColors[] = {kBlack, kKey, kRed, kGreen};
  return kColors[static_cast<int>(p)];
}

class TestIcon {
 public:
  TestIcon()
      : icon_(
            32, 32, [](int x, int y) { return Word(IconColor(IconPixelAt(x, y))); },
            [](int x, int y) { return IconPixelAt(x, y) == IconPixel::Transparent; }),
        picture_(CreatePictureFromIcon(icon_.get(), false)) {}
  const Picture* get() const { return picture_.get(); }
  HICON icon() const { return icon_.get(); }

 private:
  ScopedIcon icon_;
  Ref<Picture> picture_;
};

TEST(PaintPicture, IconKeepsDestinationOutsideItsMaskAndAtKeyPixels) {
  static const struct {
    const char* name;
    int sx, sy;
  } cases[] = {{"origin_0_0", 0, 0}, {"origin_5_7_ignored", 5, 7}, {"origin_negative_ignored", -9, -3}};
  const TestIcon icon;
  for (const auto& c : cases) {
    Canvas destination(40, 40);
    PaintCanvas(destination, Paper);
    PaintPicture(destination.dc(), 3, 2, 32, 32, icon.get(), c.sx, c.sy, kKey, HPALETTE{});
    const auto expected = [](int x, int y) {
      if (x < 3 || x >= 35 || y < 2 || y >= 34) return Paper(x, y);
      const IconPixel p = IconPixelAt(x - 3, y - 2);
      return p == IconPixel::Transparent || p == IconPixel::Key ? Paper(x, y) : IconColor(p);
    };
    EXPECT_TRUE(CanvasMatches(destination, expected, std::string("paint_picture_icon_") + c.name));
    EXPECT_TRUE(IconIsLive(icon.icon()));
  }
}

// A system colour key for an icon: its transparent areas and its pixels of
// the current button face both keep the destination.
TEST(PaintPicture, IconWithSystemColourKey) {
  ScopedColorScheme scheme;
  const int index = COLOR_BTNFACE;
  SetSysColors(1, &index, &kRed);
  const TestIcon icon;
  Canvas destination(32, 32);
  PaintCanvas(destination, Paper);
  PaintPicture(destination.dc(), 0, 0, 32, 32, icon.get(), 0, 0, kButtonFaceKey, HPALETTE{});
  const auto expected = [](int x, int y) {
    const IconPixel p = IconPixelAt(x, y);
    return p == IconPixel::Transparent || p == IconPixel::Red ? Paper(x, y) : IconColor(p);
  };
  EXPECT_TRUE(CanvasMatches(destination, expected, "paint_picture_icon_system_key"));
}

// ---------------------------------------------------------------------------
// PaintPictureStretched
// ---------------------------------------------------------------------------

// The nearest-pixel rule of StretchBlt: destination pixel i of a run of
// `drawn` reads source pixel floor((2i + 1) * size / (2 * drawn)).
int NearestSource(int i, int drawn, int size) { return (2 * i + 1) * size / (2 * drawn); }

struct StretchCase {
  const char* name;
  int dx, dy, dw, dh;
  int sx, sy, sw, sh;
};

// Up, down, one axis each way, and from an inner source rectangle.
constexpr StretchCase kStretchCases[] = {
    {"same_size", 1, 1, 8, 8, 0, 0, 8, 8},   {"up_2x", 0, 0, 16, 16, 0, 0, 8, 8},
    {"up_3x_inner", 2, 1, 9, 6, 2, 3, 3, 2}, {"down_2x", 3, 3, 4, 4, 0, 0, 8, 8},
    {"down_uneven", 0, 2, 5, 3, 1, 0, 7, 8}, {"wide_and_short", 0, 0, 16, 3, 0, 0, 8, 8},
};

Rgb StretchPixel(int x, int y) { return (x + 2 * y) % 5 == 0 ? kKey : Rgb::FromChannels(20 * x, 25 * y, 150); }

// What a stretch leaves at (x, y), given the source pixels it reads.
Rgb StretchedAt(const StretchCase& c, int x, int y, const PixelFunction& source, const PixelFunction& old) {
  if (x < c.dx || x >= c.dx + c.dw || y < c.dy || y >= c.dy + c.dh) return old(x, y);
  return source(c.sx + NearestSource(x - c.dx, c.dw, c.sw), c.sy + NearestSource(y - c.dy, c.dh, c.sh));
}

TEST(PaintPictureStretched, BitmapIsCopiedOpaquelyWithTheKeyIgnored) {
  const Ref<Picture> picture = BitmapPicture(8, 8, StretchPixel);
  for (const StretchCase& c : kStretchCases) {
    Canvas destination(18, 18);
    PaintCanvas(destination, Paper);
    PaintPictureStretched(destination.dc(), c.dx, c.dy, c.dw, c.dh, picture.get(), c.sx, c.sy, c.sw, c.sh, kKey,
                          HPALETTE{});
    const auto expected = [&](int x, int y) { return StretchedAt(c, x, y, StretchPixel, Paper); };
    EXPECT_TRUE(CanvasMatches(destination, expected, std::string("stretched_bitmap_") + c.name));
    EXPECT_TRUE(BitmapIsLiveAndFree(*picture));
  }
  // The key really is among the copied pixels.
  Canvas destination(8, 8);
  PaintPictureStretched(destination.dc(), 0, 0, 8, 8, picture.get(), 0, 0, 8, 8, kKey, HPALETTE{});
  EXPECT_TRUE(PixelIs(destination.dc(), 0, 0, kKey));
}

// The icon's scratch picture: the icon on the key colour, and the key colour
// beyond the icon wherever the stretch reads.
Rgb IconOnKey(int x, int y, Rgb keyRGB) {
  if (x >= 32 || y >= 32) return keyRGB;
  const IconPixel p = IconPixelAt(x, y);
  return p == IconPixel::Transparent ? keyRGB : IconColor(p);
}

TEST(PaintPictureStretched, IconTransparencyArrivesInTheKeyColour) {
  static const StretchCase cases[] = {
      {"down_2x", 1, 1, 16, 16, 0, 0, 32, 32},     {"up_2x_corner", 0, 0, 20, 20, 4, 12, 10, 10},
      {"same_size", 0, 0, 20, 20, 0, 0, 20, 20},   {"reads_beyond_the_icon", 0, 0, 20, 20, 24, 24, 20, 20},
      {"down_uneven", 2, 0, 13, 19, 3, 5, 29, 27},
  };
  const TestIcon icon;
  for (const StretchCase& c : cases) {
    Canvas destination(20, 20);
    PaintCanvas(destination, Paper);
    PaintPictureStretched(destination.dc(), c.dx, c.dy, c.dw, c.dh, icon.get(), c.sx, c.sy, c.sw, c.sh, kBlue,
                          HPALETTE{});
    const auto onKey = [](int x, int y) { return IconOnKey(x, y, kBlue); };
    const auto expected = [&](int x, int y) { return StretchedAt(c, x, y, onKey, Paper); };
    EXPECT_TRUE(CanvasMatches(destination, expected, std::string("stretched_icon_") + c.name));
    EXPECT_TRUE(IconIsLive(icon.icon()));
  }
}

// A mirrored read reaching back from beyond the icon still reads only the
// scratch bitmap's key colour.
TEST(PaintPictureStretched, IconReadBackwardsBeyondTheIcon) {
  const TestIcon icon;
  Canvas destination(8, 8);
  PaintCanvas(destination, Paper);
  PaintPictureStretched(destination.dc(), 0, 0, 8, 8, icon.get(), 48, 40, -8, -8, kGreen, HPALETTE{});
  EXPECT_TRUE(CanvasMatches(
      destination, [](int, int) { return kGreen; }, "stretched_icon_backwards"));
}

TEST(PaintPictureStretched, IconWithSystemColourKey) {
  const TestIcon icon;
  Canvas destination(32, 32);
  PaintCanvas(destination, Paper);
  PaintPictureStretched(destination.dc(), 0, 0, 32, 32, icon.get(), 0, 0, 32, 32, kButtonFaceKey, HPALETTE{});
  EXPECT_TRUE(CanvasMatches(
      destination, [](int x, int y) { return IconOnKey(x, y, kButtonFace); }, "stretched_icon_system_key"));
}

// ---------------------------------------------------------------------------
// Refused pictures and palettes, for both painters
// ---------------------------------------------------------------------------

using Painter = std::function<void(HDC, const Picture*, HPALETTE)>;

const struct {
  const char* name;
  Painter paint;
} kPainters[] = {
    {"PaintPicture",
     [](HDC dc, const Picture* p, HPALETTE palette) { PaintPicture(dc, 0, 0, 4, 4, p, 0, 0, kKey, palette); }},
    {"PaintPictureStretched",
     [](HDC dc, const Picture* p, HPALETTE palette) {
       PaintPictureStretched(dc, 0, 0, 4, 4, p, 0, 0, 2, 2, kKey, palette);
     }},
};

TEST(PaintPictureErrors, RefusedPicturesRaise481BeforeCreatingAnything) {
  const struct {
    const char* name;
    Ref<Picture> picture;
  } pictures[] = {
      {"null", nullptr},
      {"empty_type_0", LoadPicture()},
      {"metafile_type_2", CreateMetafilePicture(PICTYPE_METAFILE)},
      {"enhanced_metafile_type_4", CreateMetafilePicture(PICTYPE_ENHMETAFILE)},
  };
  for (const auto& painter : kPainters) {
    for (const auto& p : pictures) {
      SCOPED_TRACE(std::string(painter.name) + " " + p.name);
      Canvas destination(4, 4);
      PaintCanvas(destination, Paper);
      const std::vector<uint32_t> before = destination.Pixels();
      const GdiObjectCounts counts = GdiLiveObjectCounts();
      int32_t number = 0;
      try {
        painter.paint(destination.dc(), p.picture.get(), HPALETTE{});
      } catch (const AutomationError& e) {
        number = e.Number();
        EXPECT_EQ(GdiLiveObjectCounts(), counts) << "before {" << DescribeCounts(counts) << "}, at the throw {"
                                                 << DescribeCounts(GdiLiveObjectCounts()) << "}";
      }
      EXPECT_EQ(number, kErrInvalidPicture);
      EXPECT_EQ(destination.Pixels(), before);
    }
  }
}

// For both painters and both kinds of picture: a caller's palette is still
// there and selected nowhere afterwards; one made for the call is gone.
TEST(PaintPicturePalettes, CallersPaletteSurvivesAndItsOwnIsGone) {
  const TestIcon icon;
  const Ref<Picture> bitmap = BitmapPicture(4, 4, [](int x, int) { return x ? kGreen : kKey; });
  const Picture* pictures[] = {bitmap.get(), icon.get()};
  for (const auto& painter : kPainters) {
    for (const Picture* picture : pictures) {
      SCOPED_TRACE(std::string(painter.name) + (picture == bitmap.get() ? " bitmap" : " icon"));
      Canvas destination(4, 4);
      const int palettes = GdiLiveObjectCount(ObjectKind::Palette);
      painter.paint(destination.dc(), picture, HPALETTE{});
      EXPECT_EQ(GdiLiveObjectCount(ObjectKind::Palette), palettes);
      const HPALETTE palette = CreateHalftonePalette(HDC{});
      painter.paint(destination.dc(), picture, palette);
      EXPECT_EQ(GetObjectType(palette), static_cast<DWORD>(OBJ_PAL));
      EXPECT_NE(DeleteObject(palette), 0);
    }
  }
  EXPECT_TRUE(BitmapIsLiveAndFree(*bitmap));
  EXPECT_TRUE(IconIsLive(icon.icon()));
}

}  // namespace
}  // namespace sf::test
