// The painters of Rectangle: one rectangle, and a run of rectangles each
// one pixel inside the one before.
//
// Row by row a rectangle is outline in its top and bottom rows, and in every
// row between has outline at its two ends and fill between them.
//
// In a run of n rectangles whose first box is [l, r) x [t, b), rectangle k
// is [l + k, r - k) x [t + k, b - k), and each one paints over the whole
// inside of the one before. So in row y, with d = min(y - t, b - 1 - y) the
// rectangle whose top or bottom row it is, the rectangles before d leave
// their two ends, and the rest of the row is d's outline row; when d is past
// the last rectangle, all n leave their ends and the middle is the last
// one's inside (or untouched by a hollow brush):
//
//     0 0 0 0 0 0 0 0      rectangles 0 .. 2 of an 8 x 6 box,
//     0 1 1 1 1 1 1 0      each digit the outline of that one
//     0 1 2 2 2 2 1 0
//     0 1 2 2 2 2 1 0
//     0 1 1 1 1 1 1 0
//     0 0 0 0 0 0 0 0
//
// Where the ends of the narrowest rectangles meet, both sides give the same
// colour, so the order of the copies does not matter.
#include <algorithm>

#include "platform/gdi/raster/painters.h"

namespace sf::gdi {

RectanglePainter::RectanglePainter(const ShapeCall& call)
    : call_(call), rows_(ClipRun(call.top, call.bottom, call.clip.top, call.clip.bottom)) {}

void RectanglePainter::Paint(Bitmap& bitmap, int32_t top, int32_t bottom) const {
  for (int32_t y = top; y < bottom; ++y) PaintRow(bitmap, y);
}

void RectanglePainter::PaintRow(Bitmap& bitmap, int32_t y) const {
  const ShapeCall& c = call_;
  if (!c.hasPen) {
    FillRowClipped(bitmap, c.clip, y, c.left, c.right, c.brush);
    return;
  }
  if (y == c.top || y == c.bottom - 1) {
    FillRowClipped(bitmap, c.clip, y, c.left, c.right, c.pen);
    return;
  }
  FillRowClipped(bitmap, c.clip, y, c.left, c.left + 1, c.pen);
  if (c.right - 1 > c.left) FillRowClipped(bitmap, c.clip, y, c.right - 1, c.right, c.pen);
  if (c.hasBrush) FillRowClipped(bitmap, c.clip, y, c.left + 1, c.right - 1, c.brush);
}

RectRunPainter::RectRunPainter(const RectRunCall& call)
    : call_(&call), rows_(ClipRun(call.first.top, call.first.bottom, call.first.clip.top, call.first.clip.bottom)) {}

void RectRunPainter::Paint(Bitmap& bitmap, int32_t top, int32_t bottom) const {
  uint32_t* row = bitmap.Row(top);
  for (int32_t y = top; y < bottom; ++y, row += bitmap.width) PaintRow(row, y);
}

void RectRunPainter::PaintRow(uint32_t* row, int32_t y) const {
  const ShapeCall& first = call_->first;
  const std::vector<uint32_t>& pens = call_->pens;
  const int32_t low = first.clip.left, high = first.clip.right;
  const auto n = static_cast<int64_t>(pens.size());
  const int64_t d = std::min(y - first.top, first.bottom - 1 - y);
  const int64_t ends = std::min(d, n);
  // The left ends in order, the right ones mirrored.
  const ClippedRun left = ClipRun(first.left, first.left + ends, low, high);
  for (int32_t x = left.begin; x < left.end; ++x) row[x] = pens[static_cast<size_t>(x - first.left)];
  const ClippedRun right = ClipRun(first.right - ends, first.right, low, high);
  for (int32_t x = right.begin; x < right.end; ++x) row[x] = pens[static_cast<size_t>(first.right - 1 - x)];
  const WideSpan middle{first.left + ends, first.right - ends};
  if (d < n) {
    FillSpan(row, middle, low, high, pens[static_cast<size_t>(d)]);
  } else if (first.hasBrush) {
    FillSpan(row, middle, low, high, call_->brush.pixel);
  }
}

}  // namespace sf::gdi
