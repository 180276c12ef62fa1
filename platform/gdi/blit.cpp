// BitBlt and StretchBlt: block transfers with any ternary raster operation
// between colour and monochrome bitmaps.
//
// A blit runs in three steps per destination row: fetch the source pixels
// that the row reads (in the source's own format), convert them to the
// destination's format, and combine them with the pattern and the
// destination (rop3.h). The conversions are GDI's:
//
//   colour -> monochrome  1 where the pixel equals the source DC's background
//                         colour, 0 elsewhere (the top byte is not colour
//                         and is not compared);
//   monochrome -> colour  1 becomes the destination DC's background colour,
//                         0 its text colour;
//   same format           pixels or bits as they are.
//
// The pattern is the destination DC's brush as the destination stores it (a
// colour word, or all ones or zeros by gdi::ToMonoBit). The null brush
// paints nothing by itself; as an operand it counts as pattern 0.
//
// Geometry. A negative extent reaches back from its origin, as the
// rectangle with the two corners would: x = 10, cx = -3 covers 7, 8 and 9.
// A blit touches only the destination pixels that lie in the destination
// bitmap and whose source pixel lies in the source bitmap (an operation
// without a source is clipped by the destination alone). A source that
// overlaps its destination in the same bitmap is read as it was before the
// blit began.
//
// StretchBlt picks the nearest source pixel (COLORONCOLOR): destination
// pixel i of a run of W reads source pixel floor((2i + 1) * S / (2W)) of the
// run of S, counted from the start of each normalised rectangle. When the
// signs of the two widths (or heights) differ the result is mirrored: it is
// exactly the unmirrored result flipped within the destination rectangle.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/gdi/batch.h"
#include "platform/gdi/blit_chain.h"
#include "platform/gdi/blit_rows.h"

namespace sf::gdi {

namespace {

// ---------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------

// One axis of a rectangle as its first pixel and its pixel count.
struct Extent {
  int64_t start = 0;
  int64_t length = 0;
};

constexpr Extent NormalizeExtent(int32_t origin, int32_t extent) {
  if (extent < 0) return {int64_t{origin} + extent, -int64_t{extent}};
  return {origin, extent};
}

// An axis clipped by the destination alone: to its drawable run of columns
// or rows (the bitmap, cut to the DC's clip rectangle).
AxisMap ClippedAxis(Extent dst, Run dstRun) {
  AxisMap map;
  const int64_t lo = std::max<int64_t>(dst.start, dstRun.begin);
  const int64_t hi = std::min<int64_t>(dst.start + dst.length, dstRun.end);
  if (hi > lo) {
    map.begin = static_cast<int32_t>(lo);
    map.end = static_cast<int32_t>(hi);
  }
  return map;
}

// An axis read one to one from srcStart on, clipped by both bitmaps.
AxisMap ShiftedAxis(Extent dst, int64_t srcStart, Run dstRun, int32_t srcLimit) {
  AxisMap map;
  map.offset = srcStart - dst.start;
  const int64_t lo = std::max({dst.start, int64_t{dstRun.begin}, -map.offset});
  const int64_t hi = std::min({dst.start + dst.length, int64_t{dstRun.end}, srcLimit - map.offset});
  if (hi > lo) {
    map.begin = static_cast<int32_t>(lo);
    map.end = static_cast<int32_t>(hi);
  }
  return map;
}

// An axis scaled from src.length to dst.length pixels. Only destination
// pixels inside the destination's drawable run are visited, so a huge rectangle
// costs no more than the bitmap. The source index never decreases along
// the run (never increases when mirrored), so the pixels whose source lies
// inside the source bitmap form one unbroken run.
AxisMap ScaledAxis(Extent dst, Extent src, bool mirror, Run dstRun, int32_t srcLimit) {
  AxisMap map;
  const int64_t lo = std::max<int64_t>(dst.start, dstRun.begin);
  const int64_t hi = std::min<int64_t>(dst.start + dst.length, dstRun.end);
  for (int64_t d = lo; d < hi; ++d) {
    const int64_t i = mirror ? dst.start + dst.length - 1 - d : d - dst.start;
    // Below 2^32 times below 2^31: fits in 64 bits.
    const int64_t s = src.start + (2 * i + 1) * src.length / (2 * dst.length);
    if (s < 0 || s >= srcLimit) continue;
    if (map.table.empty()) map.begin = static_cast<int32_t>(d);
    map.table.push_back(static_cast<int32_t>(s));
    map.end = static_cast<int32_t>(d + 1);
  }
  return map;
}

AxisMap MapAxis(Extent dst, Extent src, bool mirror, Run dstRun, int32_t srcLimit) {
  if (dst.length == src.length && !mirror) return ShiftedAxis(dst, src.start, dstRun, srcLimit);
  return ScaledAxis(dst, src, mirror, dstRun, srcLimit);
}

// ---------------------------------------------------------------------------
// Running a blit
// ---------------------------------------------------------------------------

void RunRows(const Blit& b) {
  RowBuffers buf = MakeRowBuffers(b);
  // The destination's plane first: a bitmap that takes memory of its own to
  // be written may be the source too.
  const Plane dst = WritablePlane(*b.dst);
  const Plane src = b.src ? ReadablePlane(*b.src) : Plane{};
  // A copy within one bitmap that moves rows down walks from the bottom, so
  // that every row is read before it is overwritten.
  const bool upward = b.src == b.dst && b.ys.IsShift() && b.ys.offset < 0;
  for (int32_t k = 0; k < b.ys.Count(); ++k) BlitRow(b, dst, src, upward ? b.ys.end - 1 - k : b.ys.begin + k, buf);
}

bool SourceOverlapsDestination(const Blit& b) {
  return b.src == b.dst && b.xs.SourceLow() < b.xs.end && b.xs.SourceHigh() >= b.xs.begin &&
         b.ys.SourceLow() < b.ys.end && b.ys.SourceHigh() >= b.ys.begin;
}

// Rows [top, bottom] of a bitmap, whole, so that their bit alignment stays.
// The copy lives outside the handle table: it is scratch, not an object.
std::unique_ptr<Bitmap> CopyRows(const Bitmap& src, int32_t top, int32_t bottom) {
  auto copy = std::make_unique<Bitmap>(src.width, bottom - top + 1, src.bitsPerPixel);
  for (int32_t y = top; y <= bottom; ++y) {
    if (src.IsMono()) {
      std::memcpy(copy->MonoRow(y - top), src.MonoRow(y), static_cast<size_t>(src.monoStride));
    } else {
      std::memcpy(copy->Row(y - top), src.Row(y), static_cast<size_t>(src.width) * sizeof(uint32_t));
    }
  }
  return copy;
}

void RunBlit(Blit& b) {
  if (b.xs.IsEmpty() || b.ys.IsEmpty()) return;
  b.dstMono = b.dst->IsMono();
  b.hasSource = b.src != nullptr;
  b.srcMono = b.src && b.src->IsMono();
  b.srcRowBytes = b.src ? static_cast<int64_t>(b.src->RowBytes()) : 0;
  // A whole colour bitmap copied into another of its size is shared until
  // either changes; a blit that can wait for others is held back with them.
  if (IsBatching() && CopiesWhole(b) && !b.src->chained && !b.dst->chained) {
    b.dst->ShareFrom(*b.src);
    return;
  }
  if (HoldBlit(b)) return;
  if (OverwritesAll(b)) b.dst->WillOverwrite();
  // A colour copy that shifts pixels is safe in place: memmove within each
  // row and the row order of RunRows. Anything else that overlaps reads a
  // copy of the source rows.
  const bool inPlace = !b.dst->IsMono() && b.plan.kind == RopKind::SourceCopy && b.xs.IsShift() && b.ys.IsShift();
  if (!b.src || !SourceOverlapsDestination(b) || inPlace) {
    RunRows(b);
    return;
  }
  const int32_t top = b.ys.SourceLow();
  const std::unique_ptr<Bitmap> copy = CopyRows(*b.src, top, b.ys.SourceHigh());
  b.src = copy.get();
  b.ys.MoveSource(-top);
  RunRows(b);
}

uint32_t PatternWord(const DeviceContext& dc, const Bitmap& target) {
  const Brush* brush = FindBrush(dc.brush);
  if (!brush || brush->hollow) return 0;
  if (target.IsMono()) return ToMonoBit(brush->color) ? ~0u : 0u;
  return ToPixel(brush->color);
}

// Finds both ends of a blit. False (the call fails and draws nothing) for a
// destination that is not a live DC with a surface, and for a source that
// is not one when the operation reads it. An operation without a source
// never looks at src, which may then be anything.
bool PrepareBlit(HDC dst, HDC src, DWORD rop, Blit* b) {
  const uint8_t index = RopIndex(rop);
  const DeviceContext* dstDc = FindDC(dst);
  if (!dstDc) return false;
  b->dst = SurfaceOf(*dstDc);
  if (!b->dst) return false;
  const Rect clip = DrawableBox(*dstDc, *b->dst);
  b->dstColumns = {clip.left, clip.right};
  b->dstRows = {clip.top, clip.bottom};
  b->plan = PlanRop(index, PatternWord(*dstDc, *b->dst));
  if (!RopUsesSource(index)) return true;
  const DeviceContext* srcDc = FindDC(src);
  if (!srcDc) return false;
  b->src = SurfaceOf(*srcDc);
  if (!b->src) return false;
  b->key = ToPixel(srcDc->bkColor);
  b->one = ToPixel(dstDc->bkColor);
  b->zero = ToPixel(dstDc->textColor);
  return true;
}

}  // namespace

}  // namespace sf::gdi

namespace sf {

using namespace gdi;

BOOL BitBlt(HDC dst, int x, int y, int cx, int cy, HDC src, int x1, int y1, DWORD rop) {
  Blit b;
  if (!PrepareBlit(dst, src, rop, &b)) return 0;
  const Extent dx = NormalizeExtent(x, cx);
  const Extent dy = NormalizeExtent(y, cy);
  if (b.src) {
    b.xs = ShiftedAxis(dx, dx.start + (int64_t{x1} - x), b.dstColumns, b.src->width);
    b.ys = ShiftedAxis(dy, dy.start + (int64_t{y1} - y), b.dstRows, b.src->height);
  } else {
    b.xs = ClippedAxis(dx, b.dstColumns);
    b.ys = ClippedAxis(dy, b.dstRows);
  }
  RunBlit(b);
  return 1;
}

BOOL StretchBlt(HDC dst, int xDst, int yDst, int wDst, int hDst, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                DWORD rop) {
  Blit b;
  if (!PrepareBlit(dst, src, rop, &b)) return 0;
  const Extent dx = NormalizeExtent(xDst, wDst);
  const Extent dy = NormalizeExtent(yDst, hDst);
  if (!b.src) {
    b.xs = ClippedAxis(dx, b.dstColumns);
    b.ys = ClippedAxis(dy, b.dstRows);
    RunBlit(b);
    return 1;
  }
  // An empty source rectangle has no pixel to pick from.
  if (wSrc == 0 || hSrc == 0) return 0;
  if (wDst == 0 || hDst == 0) return 1;
  b.xs = MapAxis(dx, NormalizeExtent(xSrc, wSrc), (wDst < 0) != (wSrc < 0), b.dstColumns, b.src->width);
  b.ys = MapAxis(dy, NormalizeExtent(ySrc, hSrc), (hDst < 0) != (hSrc < 0), b.dstRows, b.src->height);
  RunBlit(b);
  return 1;
}

}  // namespace sf
