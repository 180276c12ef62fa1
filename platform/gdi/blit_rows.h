// The rows of a blit (internal to platform/gdi): everything one BitBlt or
// StretchBlt needs, found once, and the loop that carries it out row by row
// between two planes of pixels. A plane is a bitmap's own memory, or a band
// of scratch rows that stands in for a bitmap nobody will read again
// (blit_chain.h); the loop cannot tell the two apart.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gdi/objects.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/rop3.h"

namespace sf::gdi {

// The destination pixels [begin, end) that one axis of a blit touches after
// clipping, and the source pixel each of them reads.
struct AxisMap {
  int32_t begin = 0;
  int32_t end = 0;
  // Source = destination + offset, unless the table lists the source of
  // every destination pixel (a stretch or a mirror).
  int64_t offset = 0;
  std::vector<int32_t> table;

  bool IsEmpty() const { return end <= begin; }
  bool IsShift() const { return table.empty(); }
  int32_t Count() const { return end - begin; }
  int32_t SourceOf(int32_t d) const {
    return IsShift() ? static_cast<int32_t>(d + offset) : table[static_cast<size_t>(d - begin)];
  }
  // Sources are monotonic in the destination, so the ends bound them.
  int32_t SourceLow() const { return std::min(SourceOf(begin), SourceOf(end - 1)); }
  int32_t SourceHigh() const { return std::max(SourceOf(begin), SourceOf(end - 1)); }
  void MoveSource(int32_t delta) {
    offset += delta;
    for (int32_t& s : table) s += delta;
  }
};

// Where a bitmap's rows lie for a blit: row y starts stride * (y - firstRow)
// bytes after base. A bitmap's own memory starts at row 0; a band of
// scratch rows at the band's first row.
struct Plane {
  uint8_t* base = nullptr;
  size_t stride = 0;
  int32_t firstRow = 0;

  uint8_t* MonoRow(int32_t y) const { return base + static_cast<size_t>(y - firstRow) * stride; }
  // A colour plane's memory is 32-bit words, so its rows are too.
  uint32_t* Row(int32_t y) const { return reinterpret_cast<uint32_t*>(MonoRow(y)); }
  bool MonoBit(int32_t x, int32_t y) const { return (MonoRow(y)[x >> 3] >> (7 - (x & 7))) & 1; }
};

// A bitmap's own memory as a plane: settled to be written, or to be read.
inline Plane WritablePlane(Bitmap& bitmap) { return {static_cast<uint8_t*>(bitmap.Storage()), bitmap.RowBytes(), 0}; }
inline Plane ReadablePlane(const Bitmap& bitmap) {
  // The plane's type serves readers and writers; this one is only read.
  return {const_cast<uint8_t*>(static_cast<const uint8_t*>(bitmap.Storage())), bitmap.RowBytes(), 0};
}

// Everything one blit needs, found once.
struct Blit {
  Bitmap* dst = nullptr;
  Run dstColumns;  // the destination's drawable box
  Run dstRows;
  const Bitmap* src = nullptr;  // null when the operation reads no source
  RopPlan plan;
  AxisMap xs;
  AxisMap ys;
  uint32_t key = 0;   // colour -> mono: the source DC's background pixel
  uint32_t one = 0;   // mono -> colour: the destination DC's background pixel
  uint32_t zero = 0;  // mono -> colour: the destination DC's text pixel
  // The formats of the two ends and the bytes of a source row, which the
  // row loop reads instead of the bitmaps (a chained blit's bitmaps may be
  // gone by the time it runs).
  bool dstMono = false;
  bool hasSource = false;
  bool srcMono = false;
  int64_t srcRowBytes = 0;
};

// Scratch rows, allocated once per blit.
struct RowBuffers {
  std::vector<uint32_t> gathered;     // colour pixels picked by a stretch
  std::vector<uint8_t> gatheredBits;  // monochrome bits picked by a stretch
  std::vector<uint32_t> expanded;     // monochrome source as colour pixels
  std::vector<uint8_t> aligned;       // source bits lined up on the destination's bytes
  std::vector<uint8_t> flags;         // one byte per pixel, 0 or 1
  int32_t gatheredRow = -1;           // the source row now in gathered or gatheredBits
};

RowBuffers MakeRowBuffers(const Blit& b);

// Destination row y of the blit, from the source plane (ignored without a
// source) into the destination plane.
void BlitRow(const Blit& b, const Plane& dst, const Plane& src, int32_t y, RowBuffers& buf);

// Whether the blit sets every pixel of its destination from another
// bitmap without reading the destination, as a scratch bitmap's first
// copy does.
bool OverwritesAll(const Blit& b);

// Whether the blit copies the whole of a colour bitmap into another of
// its size, word for word: the second may then share the first's pixels.
bool CopiesWhole(const Blit& b);

}  // namespace sf::gdi
