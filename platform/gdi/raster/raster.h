// The runs and fill routines that every painter of GDI's raster back end
// ends in, and the calls it paints.
//
// Every primitive reduces its shape to horizontal and vertical runs of one
// solid colour, clips each run once to the box it may draw in (the bitmap,
// cut to the DC's clip rectangle), and hands the clipped run to one of the
// fill routines below. The fill routines therefore trust their arguments: a
// run they receive lies inside the bitmap and is not empty.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/gdi/objects.h"

namespace sf::gdi {

// Shapes may span the whole 32-bit plane; their exact tests multiply two
// 64-bit quantities. (__extension__ keeps -Wpedantic quiet about the type.)
__extension__ typedef __int128 Int128;
__extension__ typedef unsigned __int128 UInt128;

// A half-open run [begin, end) of 32-bit coordinates, already clipped to a
// box of the bitmap (ClipRun makes one).
struct ClippedRun {
  int32_t begin = 0;
  int32_t end = 0;
  constexpr bool IsEmpty() const { return end <= begin; }
};

// A half-open run [begin, end) of 64-bit coordinates, not yet clipped: a
// shape's row may reach far beyond the bitmap.
struct WideSpan {
  int64_t begin = 0;
  int64_t end = 0;
  constexpr bool IsEmpty() const { return end <= begin; }
};

// [begin, end) intersected with [low, high). Works for any 64-bit bounds, so
// callers can pass coordinates computed from far-away shapes unchecked.
constexpr ClippedRun ClipRun(int64_t begin, int64_t end, int32_t low, int32_t high) {
  const int64_t b = std::max<int64_t>(begin, low);
  const int64_t e = std::min<int64_t>(end, high);
  if (e <= b) return {};
  return {static_cast<int32_t>(b), static_cast<int32_t>(e)};
}

// Sets n pixels of a colour bitmap's row.
void FillPixels(uint32_t* p, size_t n, uint32_t pixel);

// Sets the columns of span inside [low, high) of a colour bitmap's row to
// pixel. Short runs (an outline's few pixels) stay inline and take no loop
// whose end a branch would have to guess: up to four pixels are four
// stores (to the first, the last and the one or two middle pixels, which
// cover runs of one to four), up to sixteen two or four stores of four
// pixels from either end, which overlap inside the run.
inline void FillSpan(uint32_t* row, const WideSpan& span, int32_t low, int32_t high, uint32_t pixel) {
  const int64_t b = std::max<int64_t>(span.begin, low);
  const int64_t n = std::min<int64_t>(span.end, high) - b;
  if (n <= 0) return;
  uint32_t* p = row + b;
  if (n <= 4) {
    p[0] = pixel;
    p[(n - 1) / 2] = pixel;
    p[n / 2] = pixel;
    p[n - 1] = pixel;
    return;
  }
  if (n > 16) {
    FillPixels(p, static_cast<size_t>(n), pixel);
    return;
  }
  const uint32_t quad[4] = {pixel, pixel, pixel, pixel};
  std::memcpy(p, quad, sizeof quad);
  std::memcpy(p + n - 4, quad, sizeof quad);
  if (n > 8) {
    std::memcpy(p + 4, quad, sizeof quad);
    std::memcpy(p + n - 8, quad, sizeof quad);
  }
}

// Sets the pixels x0 <= x < x1 of row y (already clipped, not empty).
void FillRow(Bitmap& bitmap, int32_t y, int32_t x0, int32_t x1, Ink ink);
// Sets the pixels y0 <= y < y1 of column x (already clipped, not empty).
void FillColumn(Bitmap& bitmap, int32_t x, int32_t y0, int32_t y1, Ink ink);
// Sets every pixel of a box already clipped to the bitmap.
void FillBox(Bitmap& bitmap, const Rect& box, Ink ink);

// The same three, cut first to clip (a box inside the bitmap): their
// coordinates may be any 64-bit values, and a run left empty sets nothing.
void FillRowClipped(Bitmap& bitmap, const Rect& clip, int64_t y, int64_t x0, int64_t x1, Ink ink);
void FillColumnClipped(Bitmap& bitmap, const Rect& clip, int64_t x, int64_t y0, int64_t y1, Ink ink);
void FillBoxClipped(Bitmap& bitmap, const Rect& clip, int64_t left, int64_t top, int64_t right, int64_t bottom,
                    Ink ink);

// The columns a line sets in each of its rows, from firstRow down: runs[i]
// holds row firstRow + i (a row of a line steeper than 45 degrees holds one
// pixel). A line reaches every row between its ends, so the rows follow
// each other without a gap.
struct LineRows {
  int64_t firstRow = 0;
  std::vector<ClippedRun> runs;
};

// Collects the pixels of the line from (x0, y0) to (x1, y1) that lie inside
// clip, row by row; the clip may reach beyond the bitmap.
void CollectLineRows(int32_t x0, int32_t y0, int32_t x1, int32_t y1, const Rect& clip, LineRows* rows);

// A Rectangle or Ellipse call resolved to what it paints: the box (already
// normalised, a rectangle's shrunk for a null pen), the inks of the outline and the
// inside, each left out when its flag is false, and the box of the bitmap
// it may change.
enum class ShapeKind : uint8_t { Rectangle, Ellipse };
struct ShapeCall {
  ShapeKind kind = ShapeKind::Rectangle;
  int64_t left = 0, top = 0, right = 0, bottom = 0;
  bool hasPen = false;
  bool hasBrush = false;
  Ink pen;
  Ink brush;
  Rect clip;
};

// One pixel inside the bitmap.
inline void PutPixel(Bitmap& bitmap, int32_t x, int32_t y, Ink ink) {
  if (bitmap.IsMono()) {
    bitmap.SetMonoBit(x, y, ink.white);
  } else {
    bitmap.Row(y)[x] = ink.pixel;
  }
}

}  // namespace sf::gdi
