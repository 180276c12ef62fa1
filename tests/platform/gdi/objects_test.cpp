// The object calls: creation, selection and deletion through the handle
// table, misuse of handles, stock objects and the defaults of a new DC.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/support/pixel_assert.h"

namespace sf::test {
namespace {

TEST(Objects, ANewDCHasGdiDefaults) {
  const HDC dc = CreateCompatibleDC(HDC{});
  ASSERT_TRUE(dc);
  EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_MEMDC));
  EXPECT_EQ(GetBkColor(dc), Rgb{0xFFFFFF});
  EXPECT_EQ(GetTextColor(dc), Rgb{0x000000});
  EXPECT_EQ(GetBkMode(dc), OPAQUE);
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(GetCurrentObject(dc, OBJ_PAL), GetStockObject(DEFAULT_PALETTE));
  // It draws into a 1 x 1 monochrome bitmap.
  const HBITMAP bitmap{GetCurrentObject(dc, OBJ_BITMAP)};
  BITMAP bm;
  ASSERT_EQ(GetObject(bitmap, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_EQ(bm.bmHeight, 1);
  EXPECT_EQ(bm.bmBitsPixel, 1);
  POINT position{-1, -1};
  MoveToEx(dc, 0, 0, &position);
  EXPECT_EQ(position, (POINT{0, 0}));
  EXPECT_TRUE(DeleteDC(dc));
}

TEST(Objects, CompatibleBitmapFollowsTheSelectedBitmap) {
  // GDI's rule: a fresh memory DC holds a monochrome bitmap, so bitmaps made
  // compatible with it are monochrome; once it holds a colour bitmap they
  // are colour.
  Canvas colour(4, 4);
  const HDC fresh = CreateCompatibleDC(HDC{});
  static const struct {
    const char* name;
    bool fromFresh;
    int cx, cy, bpp, width;
  } cases[] = {
      {"fresh_dc_is_monochrome", true, 5, 3, 1, 5},
      {"colour_dc_is_colour", false, 5, 3, 32, 5},
      {"zero_size_is_the_1x1_monochrome", false, 0, 3, 1, 1},
  };
  for (const auto& c : cases) {
    const HBITMAP b = CreateCompatibleBitmap(c.fromFresh ? fresh : colour.dc(), c.cx, c.cy);
    ASSERT_TRUE(b) << c.name;
    BITMAP bm;
    GetObject(b, sizeof bm, &bm);
    EXPECT_EQ(bm.bmBitsPixel, c.bpp) << c.name;
    EXPECT_EQ(bm.bmWidth, c.width) << c.name;
    EXPECT_TRUE(DeleteObject(b)) << c.name;
  }
  EXPECT_FALSE(CreateCompatibleBitmap(HDC{}, 4, 4));
  EXPECT_TRUE(DeleteDC(fresh));
}

TEST(Objects, SelectObjectReturnsThePreviousObject) {
  Canvas canvas(2, 2);
  const HPEN red = CreatePen(PS_SOLID, 1, Rgb{0x0000FF});
  const HPEN blue = CreatePen(PS_SOLID, 1, Rgb{0xFF0000});
  EXPECT_EQ(SelectObject(canvas.dc(), red), GetStockObject(BLACK_PEN));
  EXPECT_EQ(SelectObject(canvas.dc(), red), HGDIOBJ(red));  // already selected
  EXPECT_EQ(SelectObject(canvas.dc(), blue), HGDIOBJ(red));
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), HGDIOBJ(blue));
  EXPECT_EQ(SelectObject(canvas.dc(), GetStockObject(BLACK_PEN)), HGDIOBJ(blue));
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(blue));
}

TEST(Objects, StaleHandlesFailEveryCall) {
  Canvas canvas(2, 2);
  const HPEN pen = CreatePen(PS_SOLID, 1, Rgb{0x123456});
  const HBRUSH brush = CreateSolidBrush(Rgb{0x654321});
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_TRUE(DeleteObject(brush));
  // A new object may reuse the slot; the old handle must still be dead.
  const HPEN successor = CreatePen(PS_SOLID, 1, Rgb{0});
  for (HGDIOBJ stale : {HGDIOBJ(pen), HGDIOBJ(brush)}) {
    EXPECT_EQ(GetObjectType(stale), 0u);
    EXPECT_FALSE(DeleteObject(stale));
    EXPECT_FALSE(SelectObject(canvas.dc(), stale));
  }
  EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), GetStockObject(BLACK_PEN));
  LOGPEN lp;
  EXPECT_EQ(GetObject(pen, sizeof lp, &lp), 0);
  EXPECT_TRUE(DeleteObject(successor));
  // A deleted DC is gone for the drawing calls too.
  const HDC dc = CreateCompatibleDC(HDC{});
  EXPECT_TRUE(DeleteDC(dc));
  EXPECT_FALSE(DeleteDC(dc));
  EXPECT_EQ(GetBkColor(dc), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  EXPECT_FALSE(SetPixelV(dc, 0, 0, Rgb{0}));
}

TEST(Objects, HandlesOfTheWrongKindFail) {
  Canvas canvas(2, 2);
  const HPEN pen = CreatePen(PS_SOLID, 1, Rgb{0});
  const HDC penAsDc{pen.value};
  EXPECT_EQ(GetBkColor(penAsDc), CLR_INVALID);
  EXPECT_EQ(SetTextColor(penAsDc, Rgb{0}), CLR_INVALID);
  EXPECT_FALSE(SelectObject(penAsDc, pen));
  EXPECT_FALSE(DeleteDC(penAsDc));
  EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));  // the pen survived
  // A DC is not an object SelectObject or DeleteObject takes.
  EXPECT_FALSE(SelectObject(canvas.dc(), canvas.dc()));
  EXPECT_FALSE(DeleteObject(canvas.dc()));
  EXPECT_EQ(GetObjectType(canvas.dc()), static_cast<DWORD>(OBJ_MEMDC));
  // A palette goes through SelectPalette only.
  const HPALETTE palette = CreateHalftonePalette(canvas.dc());
  EXPECT_FALSE(SelectObject(canvas.dc(), palette));
  EXPECT_FALSE(SelectPalette(canvas.dc(), HPALETTE{pen.value}, 0));
  EXPECT_TRUE(DeleteObject(palette));
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(Objects, DeletingASelectedObjectFailsAndKeepsIt) {
  Canvas canvas(6, 1);
  const HPEN pen = CreatePen(PS_SOLID, 1, Rgb{0x0000FF});
  const HGDIOBJ previous = SelectObject(canvas.dc(), pen);
  EXPECT_FALSE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(canvas.bitmap()));
  // Both still work.
  MoveToEx(canvas.dc(), 0, 0, nullptr);
  LineTo(canvas.dc(), 6, 0);
  EXPECT_TRUE(PixelIs(canvas.dc(), 5, 0, Rgb{0x0000FF}));
  SelectObject(canvas.dc(), previous);
  EXPECT_TRUE(DeleteObject(pen));
}

TEST(Objects, DeleteDCReleasesItsSelections) {
  const GdiObjectCounts before = GdiLiveObjectCounts();
  const HDC dc = CreateCompatibleDC(HDC{});
  const HBITMAP bitmap = CreateBitmap(3, 3, 1, 32, nullptr);
  const HPEN pen = CreatePen(PS_SOLID, 1, Rgb{0});
  const HBRUSH brush = CreateSolidBrush(Rgb{0});
  const HPALETTE palette = CreateHalftonePalette(dc);
  SelectObject(dc, bitmap);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  SelectPalette(dc, palette, 0);
  EXPECT_TRUE(DeleteDC(dc));
  // Still alive, no longer selected: another DC takes the bitmap, and each
  // object can be deleted.
  const HDC other = CreateCompatibleDC(HDC{});
  const HGDIOBJ otherPrevious = SelectObject(other, bitmap);
  EXPECT_TRUE(otherPrevious);
  SelectObject(other, otherPrevious);
  EXPECT_TRUE(DeleteDC(other));
  for (HGDIOBJ o : {HGDIOBJ(bitmap), HGDIOBJ(pen), HGDIOBJ(brush), HGDIOBJ(palette)}) EXPECT_TRUE(DeleteObject(o));
  EXPECT_EQ(GdiLiveObjectCounts(), before);
}

TEST(Objects, ABitmapLivesInOneDCAtATime) {
  Canvas first(4, 4);
  const HDC second = CreateCompatibleDC(HDC{});
  const HGDIOBJ secondBitmap = GetCurrentObject(second, OBJ_BITMAP);
  EXPECT_FALSE(SelectObject(second, first.bitmap()));
  EXPECT_EQ(GetCurrentObject(second, OBJ_BITMAP), secondBitmap);
  // Reselecting it where it already is succeeds.
  EXPECT_EQ(SelectObject(first.dc(), first.bitmap()), HGDIOBJ(first.bitmap()));
  // The stock 1 x 1 bitmap sits in every fresh DC at once.
  const HDC third = CreateCompatibleDC(HDC{});
  EXPECT_EQ(GetCurrentObject(third, OBJ_BITMAP), secondBitmap);
  EXPECT_TRUE(DeleteDC(third));
  EXPECT_TRUE(DeleteDC(second));
}

TEST(Objects, StockObjects) {
  static const struct {
    int index;
    DWORD type;
  } cases[] = {
      {WHITE_BRUSH, OBJ_BRUSH}, {BLACK_BRUSH, OBJ_BRUSH}, {NULL_BRUSH, OBJ_BRUSH},    {WHITE_PEN, OBJ_PEN},
      {BLACK_PEN, OBJ_PEN},     {NULL_PEN, OBJ_PEN},      {DEFAULT_PALETTE, OBJ_PAL}, {DEFAULT_GUI_FONT, OBJ_FONT},
  };
  const GdiObjectCounts before = GdiLiveObjectCounts();
  for (const auto& c : cases) {
    const HGDIOBJ stock = GetStockObject(c.index);
    ASSERT_TRUE(stock) << c.index;
    EXPECT_EQ(GetObjectType(stock), c.type) << c.index;
    EXPECT_EQ(GetStockObject(c.index), stock) << "the same object every time";
    // Deleting a stock object succeeds and changes nothing.
    EXPECT_TRUE(DeleteObject(stock)) << c.index;
    EXPECT_EQ(GetObjectType(stock), c.type) << c.index;
  }
  EXPECT_EQ(GdiLiveObjectCounts(), before) << "stock objects are not counted";
  EXPECT_FALSE(GetStockObject(3));
  EXPECT_FALSE(GetStockObject(-1));
}

TEST(Objects, LiveCountsFollowCreationAndDeletion) {
  const int pens = GdiLiveObjectCount(ObjectKind::Pen);
  const HPEN pen = CreatePen(PS_SOLID, 1, Rgb{0});
  EXPECT_EQ(GdiLiveObjectCount(ObjectKind::Pen), pens + 1);
  DeleteObject(pen);
  EXPECT_EQ(GdiLiveObjectCount(ObjectKind::Pen), pens);
}

// ---------------------------------------------------------------------------
// Single pixels
// ---------------------------------------------------------------------------

TEST(Pixels, OutsideTheBitmap) {
  Canvas canvas(3, 2);
  static const struct { int x, y; } outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 2}, {1 << 30, 1}, {-2147483647 - 1, 0}};
  for (const auto& p : outside) {
    EXPECT_EQ(GetPixel(canvas.dc(), p.x, p.y), CLR_INVALID) << p.x << "," << p.y;
    EXPECT_FALSE(SetPixelV(canvas.dc(), p.x, p.y, Rgb{0}));
  }
  EXPECT_EQ(canvas.Pixels(), std::vector<uint32_t>(6, 0xFFFFFF));
}

TEST(Pixels, ColourRoundTripAndMemoryLayout) {
  Canvas canvas(2, 1);
  EXPECT_TRUE(SetPixelV(canvas.dc(), 1, 0, Rgb{0x123456}));
  EXPECT_EQ(GetPixel(canvas.dc(), 1, 0), Rgb{0x123456});
  // Memory words are 0x00RRGGBB: red 0x56, green 0x34, blue 0x12.
  uint32_t words[2] = {};
  GetBitmapBits(canvas.bitmap(), sizeof words, words);
  EXPECT_EQ(words[1], 0x563412u);
  // A top byte (an icon's alpha) is not part of the colour.
  words[0] = 0x80FF0000u;
  SetBitmapBits(canvas.bitmap(), sizeof words, words);
  EXPECT_EQ(GetPixel(canvas.dc(), 0, 0), Rgb{0x0000FF});
}

TEST(Pixels, MonochromeReadsBlackOrWhite) {
  Canvas canvas(17, 1, 1, Rgb{0});
  static const struct {
    uint32_t color;
    uint32_t reads;
  } cases[] = {
      {0xFFFFFF, 0xFFFFFF}, {0x000000, 0x000000}, {0x808080, 0xFFFFFF},
      {0x7F7F7F, 0x000000}, {0x00FF00, 0xFFFFFF},  // green weighs 59 %
      {0xFF0000, 0x000000},                        // blue weighs 11 %
  };
  for (const auto& c : cases) {
    SetPixelV(canvas.dc(), 16, 0, Rgb{c.color});
    EXPECT_EQ(GetPixel(canvas.dc(), 16, 0), Rgb{c.reads}) << std::hex << c.color;
  }
  // The neighbours in the same row bytes are untouched.
  EXPECT_EQ(GetPixel(canvas.dc(), 15, 0), Rgb{0});
}

}  // namespace
}  // namespace sf::test
