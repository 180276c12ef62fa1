// The clip rectangle: every drawing call of GDI, drawn once on a canvas
// without a clip and once with one, must give the same pixels inside the
// clip and leave the rest as it was; and the region calls' results.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "platform/gdi/font.h"
#include "platform/gdi/gdi.h"
#include "tests/platform/gdi/canvas.h"
#include "tests/platform/gdi/clip_check.h"

namespace sf::test {
namespace {

constexpr Rgb kPaper = kClipPaper;
constexpr int kWidth = kClipWidth;
constexpr int kHeight = kClipHeight;

// A source whose every pixel differs from its neighbours.
void PaintPattern(HDC dc, int width, int height) {
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) SetPixelV(dc, x, y, Rgb{static_cast<uint32_t>(x * 0x0A0000 + y * 0x0B00 + 7)});
}

struct Drawing {
  const char* name;
  std::function<void(HDC)> draw;
};

// Covers the canvas and its surroundings, so that every clip edge cuts it.
std::vector<Drawing> Drawings() {
  return {
      {"pixels",
       [](HDC dc) {
         for (int y = -1; y <= kHeight; ++y)
           for (int x = -1; x <= kWidth; x += 2) SetPixelV(dc, x, y, Rgb{0x2040C0});
       }},
      {"lines",
       [](HDC dc) {
         const ScopedObject pen(dc, SolidPen(Rgb{0x10A030}));
         for (const POINT end : {POINT{-5, -3}, POINT{30, 2}, POINT{29, 25}, POINT{3, 40}, POINT{-20, 9}, POINT{12, -9},
                                 POINT{INT_MAX, INT_MAX}, POINT{11, 30}, POINT{-4, 8}}) {
           MoveToEx(dc, 11, 8, nullptr);
           LineTo(dc, end.x, end.y);
         }
       }},
      {"shapes",
       [](HDC dc) {
         const ScopedObject pen(dc, SolidPen(Rgb{0x803000}));
         const ScopedObject brush(dc, SolidBrush(Rgb{0x00C0C0}));
         Rectangle(dc, -3, 1, 15, 12);
         Ellipse(dc, 6, -4, 30, 20);
         Rectangle(dc, 1, 1, 24, 18);
       }},
      {"blits",
       [](HDC dc) {
         Canvas source(kWidth, kHeight);
         PaintPattern(source.dc(), kWidth, kHeight);
         BitBlt(dc, -2, -1, kWidth, kHeight, source.dc(), 0, 0, SRCCOPY);
         StretchBlt(dc, 4, 20, 30, -25, source.dc(), 0, 0, 7, 9, SRCINVERT);
         const ScopedObject brush(dc, SolidBrush(Rgb{0x4080FF}));
         BitBlt(dc, 15, 3, 20, 6, HDC{}, 0, 0, PATCOPY);
       }},
      {"text",
       [](HDC dc) {
         SetTextColor(dc, Rgb{0x000080});
         TextOutA(dc, -3, 2, "Clipped text", 12);
       }},
  };
}

TEST(Clip, EveryDrawingCallStaysInsideTheClip) {
  for (const Drawing& drawing : Drawings()) ExpectDrawsOnlyInsideTheClip(drawing.name, drawing.draw);
}

TEST(Clip, MonochromeBitmapsAreClippedToo) {
  Canvas canvas(16, 8, 1, kPaper);
  IntersectClipRect(canvas.dc(), 4, 2, 12, 6);
  const ScopedObject pen(canvas.dc(), SolidPen(Rgb{0x000000}));
  const ScopedObject brush(canvas.dc(), SolidBrush(Rgb{0x000000}));
  Rectangle(canvas.dc(), 0, 0, 16, 8);
  SelectClipRgn(canvas.dc(), HRGN{});
  EXPECT_EQ(canvas.Map({{Rgb{0x000000}, '#'}, {kPaper, '.'}}),
            "................\n"
            "................\n"
            "....########....\n"
            "....########....\n"
            "....########....\n"
            "....########....\n"
            "................\n"
            "................\n");
}

TEST(Clip, IntersectionsNarrowAndSelectingARegionReplaces) {
  Canvas canvas(10, 10);
  const HDC dc = canvas.dc();
  EXPECT_EQ(IntersectClipRect(dc, 8, 8, 2, 2), SIMPLEREGION);  // corners in either order
  EXPECT_EQ(IntersectClipRect(dc, 5, 0, 20, 20), SIMPLEREGION);
  SetPixelV(dc, 4, 4, Rgb{0});  // left of the narrowed clip
  SetPixelV(dc, 6, 6, Rgb{0});
  EXPECT_EQ(GetPixel(dc, 4, 4), CLR_INVALID);
  EXPECT_EQ(GetPixel(dc, 6, 6), Rgb{0});
  EXPECT_EQ(IntersectClipRect(dc, 0, 0, 3, 3), NULLREGION);
  SetPixelV(dc, 6, 7, Rgb{0});
  // A region is copied into the DC: deleting it keeps the clip.
  const HRGN region = CreateRectRgn(0, 0, 5, 5);
  EXPECT_EQ(GetObjectType(region), static_cast<DWORD>(OBJ_REGION));
  EXPECT_EQ(SelectClipRgn(dc, region), SIMPLEREGION);
  EXPECT_TRUE(DeleteObject(region));
  SetPixelV(dc, 4, 4, Rgb{0});
  SetPixelV(dc, 5, 5, Rgb{0});
  EXPECT_EQ(SelectClipRgn(dc, HRGN{}), SIMPLEREGION);
  EXPECT_EQ(canvas.Map({{Rgb{0}, '#'}, {Rgb{0xFFFFFF}, '.'}}),
            "..........\n"
            "..........\n"
            "..........\n"
            "..........\n"
            "....#.....\n"
            "..........\n"
            "......#...\n"
            "..........\n"
            "..........\n"
            "..........\n");
}

TEST(Clip, BadHandlesAreErrors) {
  Canvas canvas(4, 4);
  const HRGN empty = CreateRectRgn(3, 3, 3, 9);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), empty), NULLREGION);
  const HRGN stale = CreateRectRgn(0, 0, 1, 1);
  DeleteObject(stale);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), stale), ERROR);
  EXPECT_EQ(SelectClipRgn(HDC{}, empty), ERROR);
  EXPECT_EQ(IntersectClipRect(HDC{}, 0, 0, 1, 1), ERROR);
  EXPECT_EQ(SelectClipRgn(canvas.dc(), HRGN{GetStockObject(WHITE_BRUSH)}), ERROR);
  EXPECT_TRUE(DeleteObject(empty));
}

// Only the destination's clip limits a blit; the source's does not limit
// what is read from it.
TEST(Clip, TheSourcesClipDoesNotLimitABlit) {
  Canvas source(6, 4);
  PaintPattern(source.dc(), 6, 4);
  const std::vector<uint32_t> pattern = source.Pixels();
  IntersectClipRect(source.dc(), 0, 0, 1, 1);
  Canvas copy(6, 4);
  BitBlt(copy.dc(), 0, 0, 6, 4, source.dc(), 0, 0, SRCCOPY);
  EXPECT_EQ(copy.Pixels(), pattern);
}

}  // namespace
}  // namespace sf::test
