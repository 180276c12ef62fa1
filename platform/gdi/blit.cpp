// BitBlt and StretchBlt: block transfers with any ternary raster operation
// between colour and monochrome bitmaps.
//
// A blit runs in three steps per destination row: fetch the source pixels
// that the row reads (in the source's own format), convert them to the
// destination's format, and combine them with the pattern and the
// destination (raster/rop3.h). The conversions are GDI's:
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

#include "platform/gdi/objects.h"
#include "platform/gdi/raster/raster.h"
#include "platform/gdi/raster/rop3.h"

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

// An axis clipped by the destination alone: to its drawable run of columns
// or rows (the bitmap, cut to the DC's clip rectangle).
AxisMap ClippedAxis(Extent dst, ClippedRun dstRun) {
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
AxisMap ShiftedAxis(Extent dst, int64_t srcStart, ClippedRun dstRun, int32_t srcLimit) {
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
AxisMap ScaledAxis(Extent dst, Extent src, bool mirror, ClippedRun dstRun, int32_t srcLimit) {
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

AxisMap MapAxis(Extent dst, Extent src, bool mirror, ClippedRun dstRun, int32_t srcLimit) {
  if (dst.length == src.length && !mirror) return ShiftedAxis(dst, src.start, dstRun, srcLimit);
  return ScaledAxis(dst, src, mirror, dstRun, srcLimit);
}

// ---------------------------------------------------------------------------
// Source rows and their conversions
// ---------------------------------------------------------------------------

// Everything one blit needs, found once.
struct Blit {
  Bitmap* dst = nullptr;
  ClippedRun dstColumns;  // the destination's drawable box
  ClippedRun dstRows;
  const Bitmap* src = nullptr;  // null when the operation reads no source
  RopPlan plan;
  AxisMap xs;
  AxisMap ys;
  uint32_t key = 0;   // colour -> mono: the source DC's background pixel
  uint32_t one = 0;   // mono -> colour: the destination DC's background pixel
  uint32_t zero = 0;  // mono -> colour: the destination DC's text pixel
};

// The source pixels of one destination row in the source's format: colour
// pixel j, or bit bitOffset + j, belongs to destination column xs.begin + j.
struct SourceRow {
  const uint32_t* colour = nullptr;
  const uint8_t* bits = nullptr;
  int64_t bitOffset = 0;
  int64_t byteCount = 0;  // bytes that may be read at bits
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

// The bytes of a monochrome row that columns [x0, x1) occupy.
size_t MonoByteSpan(int32_t x0, int32_t x1) {
  return static_cast<size_t>((x1 - 1) >> 3) - static_cast<size_t>(x0 >> 3) + 1;
}

SourceRow FetchSourceRow(const Blit& b, int32_t sy, RowBuffers& buf) {
  const Bitmap& src = *b.src;
  const int32_t n = b.xs.Count();
  const int64_t first = b.xs.begin + b.xs.offset;
  if (!src.IsMono()) {
    const uint32_t* row = src.Row(sy);
    if (b.xs.IsShift()) return {row + first};
    // A stretch up reads each source row several times in a row; it is
    // gathered once.
    if (buf.gatheredRow != sy)
      for (size_t j = 0; j < static_cast<size_t>(n); ++j) buf.gathered[j] = row[b.xs.table[j]];
    buf.gatheredRow = sy;
    return {buf.gathered.data()};
  }
  if (b.xs.IsShift()) return {nullptr, src.MonoRow(sy), first, src.monoStride};
  if (buf.gatheredRow != sy) {
    std::fill(buf.gatheredBits.begin(), buf.gatheredBits.end(), uint8_t{0});
    for (size_t j = 0; j < static_cast<size_t>(n); ++j)
      if (src.MonoBit(b.xs.table[j], sy)) buf.gatheredBits[j >> 3] |= static_cast<uint8_t>(0x80 >> (j & 7));
  }
  buf.gatheredRow = sy;
  return {nullptr, buf.gatheredBits.data(), 0, static_cast<int64_t>(buf.gatheredBits.size())};
}

// The conversions between bits and pixels go through a row of flags, one
// byte per pixel holding 0 or 1: comparing or selecting pixels is then a
// plain loop over the row, and eight flags turn into a byte (or back) in a
// few instructions.

// The eight flags of each byte value, its top bit first.
constexpr std::array<std::array<uint8_t, 8>, 256> kByteFlags = [] {
  std::array<std::array<uint8_t, 8>, 256> table{};
  for (size_t byte = 0; byte < 256; ++byte)
    for (size_t k = 0; k < 8; ++k) table[byte][k] = static_cast<uint8_t>((byte >> (7 - k)) & 1);
  return table;
}();

// Eight flags as one byte, the first in the top bit. Read as a little-endian
// word, flag k sits at bit 8k; the multiplier's term 2^(63 - 9k) moves it to
// bit 63 - k, and no two of the 64 partial products share a bit, so nothing
// carries.
inline uint8_t PackFlags(const uint8_t* f) {
  uint64_t word = 0;
  if constexpr (std::endian::native == std::endian::little) {
    std::memcpy(&word, f, 8);
  } else {
    for (int k = 0; k < 8; ++k) word |= uint64_t{f[k]} << (8 * k);
  }
  return static_cast<uint8_t>((word * 0x8040201008040201ull) >> 56);
}

// Monochrome bytes (the first pixel in the top bit of bits[0]) as n colour
// pixels.
void ExpandBits(const uint8_t* bits, size_t n, uint32_t one, uint32_t zero, uint8_t* flags, uint32_t* out) {
  for (size_t b = 0; b < (n + 7) / 8; ++b) std::memcpy(flags + 8 * b, kByteFlags[bits[b]].data(), 8);
  const uint32_t flip = one ^ zero;
  for (size_t j = 0; j < n; ++j) out[j] = zero ^ (flip & (0u - flags[j]));
}

// Colour pixels src[0 .. x1 - x0) of columns [x0, x1), compared with the
// key, packed into the bytes that hold those columns in a monochrome row.
// flags has room for eight flags per byte.
void PackKeyedPixels(const uint32_t* src, int32_t x0, int32_t x1, uint32_t key, uint8_t* flags, uint8_t* out) {
  const auto lead = static_cast<size_t>(x0 & 7);
  const auto n = static_cast<size_t>(x1 - x0);
  const size_t bytes = MonoByteSpan(x0, x1);
  std::fill(flags, flags + lead, uint8_t{0});
  for (size_t j = 0; j < n; ++j) flags[lead + j] = static_cast<uint8_t>((src[j] & 0x00FFFFFFu) == key);
  std::fill(flags + lead + n, flags + 8 * bytes, uint8_t{0});
  for (size_t b = 0; b < bytes; ++b) out[b] = PackFlags(flags + 8 * b);
}

// Monochrome source bits shifted so that the bit of destination column x
// lands where column x sits in the destination's bytes. Bits from outside
// the source row read as 0; the caller's end masks discard them.
void AlignBits(const SourceRow& row, int32_t x0, size_t bytes, uint8_t* out) {
  const int64_t start = row.bitOffset - (x0 & 7);  // source bit of out[0]'s top bit
  const int64_t q = start >> 3;                    // floor, also for negative starts
  const int shift = static_cast<int>(start & 7);
  auto at = [&row](int64_t i) -> uint32_t { return i >= 0 && i < row.byteCount ? row.bits[i] : 0u; };
  for (size_t b = 0; b < bytes; ++b) {
    const int64_t i = q + static_cast<int64_t>(b);
    out[b] = static_cast<uint8_t>((at(i) << shift) | (at(i + 1) >> (8 - shift)));
  }
}

// ---------------------------------------------------------------------------
// Running a blit
// ---------------------------------------------------------------------------

RowBuffers MakeRowBuffers(const Blit& b) {
  RowBuffers buf;
  if (!b.src) return buf;
  const auto n = static_cast<size_t>(b.xs.Count());
  if (!b.xs.IsShift() && b.src->IsMono()) buf.gatheredBits.resize((n + 7) / 8);
  if (!b.xs.IsShift() && !b.src->IsMono()) buf.gathered.resize(n);
  if (b.dst->IsMono()) {
    buf.aligned.resize(MonoByteSpan(b.xs.begin, b.xs.end));
    if (!b.src->IsMono()) buf.flags.resize(8 * buf.aligned.size());
  } else if (b.src->IsMono()) {
    buf.aligned.resize((n + 7) / 8);
    buf.flags.resize(8 * buf.aligned.size());
    buf.expanded.resize(n);
  }
  return buf;
}

void BlitColourRow(const Blit& b, int32_t y, RowBuffers& buf) {
  const auto n = static_cast<size_t>(b.xs.Count());
  const uint32_t* s = nullptr;
  if (b.src) {
    const SourceRow row = FetchSourceRow(b, b.ys.SourceOf(y), buf);
    s = row.colour;
    if (!s) {
      // Lined up on a byte first, the bits expand a whole byte at a time.
      AlignBits(row, 0, buf.aligned.size(), buf.aligned.data());
      ExpandBits(buf.aligned.data(), n, b.one, b.zero, buf.flags.data(), buf.expanded.data());
      s = buf.expanded.data();
    }
  }
  RopRow(b.plan, s, b.dst->Row(y) + b.xs.begin, n);
}

void BlitMonoRow(const Blit& b, int32_t y, RowBuffers& buf) {
  const int32_t x0 = b.xs.begin;
  const int32_t x1 = b.xs.end;
  const size_t bytes = MonoByteSpan(x0, x1);
  const uint8_t* s = nullptr;
  if (b.src) {
    const SourceRow row = FetchSourceRow(b, b.ys.SourceOf(y), buf);
    if (row.colour) {
      PackKeyedPixels(row.colour, x0, x1, b.key, buf.flags.data(), buf.aligned.data());
    } else {
      AlignBits(row, x0, bytes, buf.aligned.data());
    }
    s = buf.aligned.data();
  }
  const auto firstMask = static_cast<uint8_t>(0xFFu >> (x0 & 7));
  const auto lastMask = static_cast<uint8_t>(0xFFu << (7 - ((x1 - 1) & 7)));
  RopMonoRow(b.plan, s, b.dst->MonoRow(y) + (x0 >> 3), bytes, firstMask, lastMask);
}

void RunRows(const Blit& b) {
  RowBuffers buf = MakeRowBuffers(b);
  // A copy within one bitmap that moves rows down walks from the bottom, so
  // that every row is read before it is overwritten.
  const bool upward = b.src == b.dst && b.ys.IsShift() && b.ys.offset < 0;
  for (int32_t k = 0; k < b.ys.Count(); ++k) {
    const int32_t y = upward ? b.ys.end - 1 - k : b.ys.begin + k;
    if (b.dst->IsMono()) {
      BlitMonoRow(b, y, buf);
    } else {
      BlitColourRow(b, y, buf);
    }
  }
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

// Whether the blit sets every pixel of its destination from another
// bitmap without reading the destination, as a scratch bitmap's first
// copy does.
bool OverwritesAll(const Blit& b) {
  return b.src && b.src != b.dst && b.plan.kind == RopKind::SourceCopy && b.xs.begin == 0 && b.xs.end == b.dst->width &&
         b.ys.begin == 0 && b.ys.end == b.dst->height;
}

void RunBlit(Blit& b) {
  if (b.xs.IsEmpty() || b.ys.IsEmpty()) return;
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
