// The fill routines every painter ends in: runs of one ink along a row or
// a column of a colour or monochrome bitmap, and boxes of them.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <cwchar>

#include "platform/gdi/raster/raster.h"

namespace sf::gdi {

namespace {

// The bits x0 <= x < x1 of one byte of a monochrome row, most significant
// bit first (x0 and x1 count from the byte's first pixel, 0 <= x0 < x1 <= 8).
constexpr uint8_t ByteMask(int32_t x0, int32_t x1) { return static_cast<uint8_t>((0xFFu >> x0) & ~(0xFFu >> x1)); }

void ApplyMask(uint8_t& byte, uint8_t mask, bool white) {
  byte = white ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

void FillMonoRow(Bitmap& bitmap, int32_t y, int32_t x0, int32_t x1, bool white) {
  uint8_t* row = bitmap.MonoRow(y);
  const int32_t firstByte = x0 >> 3;
  const int32_t lastByte = (x1 - 1) >> 3;
  if (firstByte == lastByte) {
    ApplyMask(row[firstByte], ByteMask(x0 & 7, ((x1 - 1) & 7) + 1), white);
    return;
  }
  ApplyMask(row[firstByte], ByteMask(x0 & 7, 8), white);
  std::memset(row + firstByte + 1, white ? 0xFF : 0x00, static_cast<size_t>(lastByte - firstByte - 1));
  ApplyMask(row[lastByte], ByteMask(0, ((x1 - 1) & 7) + 1), white);
}

}  // namespace

// A long run goes through the C library's wide-character fill, which stores
// whole cache lines without reading them first (as memset does) and so
// keeps its speed when a shape walks its rows upwards; a plain loop, faster
// for short runs, would fetch every line it is about to overwrite.
void FillPixels(uint32_t* p, size_t n, uint32_t pixel) {
  constexpr size_t kLongRun = 256;
  if constexpr (sizeof(wchar_t) == sizeof(uint32_t)) {
    if (n >= kLongRun) {
      std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(pixel), n);
      return;
    }
  }
  std::fill(p, p + n, pixel);
}

void FillRow(Bitmap& bitmap, int32_t y, int32_t x0, int32_t x1, Ink ink) {
  if (bitmap.IsMono()) {
    FillMonoRow(bitmap, y, x0, x1, ink.white);
    return;
  }
  FillPixels(bitmap.Row(y) + x0, static_cast<size_t>(x1 - x0), ink.pixel);
}

void FillColumn(Bitmap& bitmap, int32_t x, int32_t y0, int32_t y1, Ink ink) {
  if (bitmap.IsMono()) {
    for (int32_t y = y0; y < y1; ++y) bitmap.SetMonoBit(x, y, ink.white);
    return;
  }
  uint32_t* p = bitmap.Row(y0) + x;
  const size_t stride = static_cast<size_t>(bitmap.width);
  for (int32_t y = y0; y < y1; ++y, p += stride) *p = ink.pixel;
}

void FillBox(Bitmap& bitmap, const Rect& box, Ink ink) {
  for (int32_t y = box.top; y < box.bottom; ++y) FillRow(bitmap, y, box.left, box.right, ink);
}

void FillRowClipped(Bitmap& bitmap, const Rect& clip, int64_t y, int64_t x0, int64_t x1, Ink ink) {
  if (y < clip.top || y >= clip.bottom) return;
  const ClippedRun run = ClipRun(x0, x1, clip.left, clip.right);
  if (!run.IsEmpty()) FillRow(bitmap, static_cast<int32_t>(y), run.begin, run.end, ink);
}

void FillColumnClipped(Bitmap& bitmap, const Rect& clip, int64_t x, int64_t y0, int64_t y1, Ink ink) {
  if (x < clip.left || x >= clip.right) return;
  const ClippedRun run = ClipRun(y0, y1, clip.top, clip.bottom);
  if (!run.IsEmpty()) FillColumn(bitmap, static_cast<int32_t>(x), run.begin, run.end, ink);
}

void FillBoxClipped(Bitmap& bitmap, const Rect& clip, int64_t left, int64_t top, int64_t right, int64_t bottom,
                    Ink ink) {
  const ClippedRun columns = ClipRun(left, right, clip.left, clip.right);
  const ClippedRun rows = ClipRun(top, bottom, clip.top, clip.bottom);
  if (columns.IsEmpty() || rows.IsEmpty()) return;
  FillBox(bitmap, Rect{columns.begin, rows.begin, columns.end, rows.end}, ink);
}

}  // namespace sf::gdi
