#include "platform/gdi/blit_rows.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

namespace sf::gdi {

namespace {

// The source pixels of one destination row in the source's format: colour
// pixel j, or bit bitOffset + j, belongs to destination column xs.begin + j.
struct SourceRow {
  const uint32_t* colour = nullptr;
  const uint8_t* bits = nullptr;
  int64_t bitOffset = 0;
  int64_t byteCount = 0;  // bytes that may be read at bits
};

// The bytes of a monochrome row that columns [x0, x1) occupy.
size_t MonoByteSpan(int32_t x0, int32_t x1) {
  return static_cast<size_t>((x1 - 1) >> 3) - static_cast<size_t>(x0 >> 3) + 1;
}

SourceRow FetchSourceRow(const Blit& b, const Plane& src, int32_t sy, RowBuffers& buf) {
  const int32_t n = b.xs.Count();
  const int64_t first = b.xs.begin + b.xs.offset;
  if (!b.srcMono) {
    const uint32_t* row = src.Row(sy);
    if (b.xs.IsShift()) return {row + first};
    // A stretch up reads each source row several times in a row; it is
    // gathered once.
    if (buf.gatheredRow != sy)
      for (size_t j = 0; j < static_cast<size_t>(n); ++j) buf.gathered[j] = row[b.xs.table[j]];
    buf.gatheredRow = sy;
    return {buf.gathered.data()};
  }
  if (b.xs.IsShift()) return {nullptr, src.MonoRow(sy), first, b.srcRowBytes};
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

}  // namespace

RowBuffers MakeRowBuffers(const Blit& b) {
  RowBuffers buf;
  if (!b.hasSource) return buf;
  const auto n = static_cast<size_t>(b.xs.Count());
  if (!b.xs.IsShift() && b.srcMono) buf.gatheredBits.resize((n + 7) / 8);
  if (!b.xs.IsShift() && !b.srcMono) buf.gathered.resize(n);
  if (b.dstMono) {
    buf.aligned.resize(MonoByteSpan(b.xs.begin, b.xs.end));
    if (!b.srcMono) buf.flags.resize(8 * buf.aligned.size());
  } else if (b.srcMono) {
    buf.aligned.resize((n + 7) / 8);
    buf.flags.resize(8 * buf.aligned.size());
    buf.expanded.resize(n);
  }
  return buf;
}

namespace {

void BlitColourRow(const Blit& b, const Plane& dst, const Plane& src, int32_t y, RowBuffers& buf) {
  const auto n = static_cast<size_t>(b.xs.Count());
  const uint32_t* s = nullptr;
  if (b.hasSource) {
    const SourceRow row = FetchSourceRow(b, src, b.ys.SourceOf(y), buf);
    s = row.colour;
    if (!s) {
      // Lined up on a byte first, the bits expand a whole byte at a time.
      AlignBits(row, 0, buf.aligned.size(), buf.aligned.data());
      ExpandBits(buf.aligned.data(), n, b.one, b.zero, buf.flags.data(), buf.expanded.data());
      s = buf.expanded.data();
    }
  }
  RopRow(b.plan, s, dst.Row(y) + b.xs.begin, n);
}

void BlitMonoRow(const Blit& b, const Plane& dst, const Plane& src, int32_t y, RowBuffers& buf) {
  const int32_t x0 = b.xs.begin;
  const int32_t x1 = b.xs.end;
  const size_t bytes = MonoByteSpan(x0, x1);
  const uint8_t* s = nullptr;
  if (b.hasSource) {
    const SourceRow row = FetchSourceRow(b, src, b.ys.SourceOf(y), buf);
    if (row.colour) {
      PackKeyedPixels(row.colour, x0, x1, b.key, buf.flags.data(), buf.aligned.data());
    } else {
      AlignBits(row, x0, bytes, buf.aligned.data());
    }
    s = buf.aligned.data();
  }
  const auto firstMask = static_cast<uint8_t>(0xFFu >> (x0 & 7));
  const auto lastMask = static_cast<uint8_t>(0xFFu << (7 - ((x1 - 1) & 7)));
  RopMonoRow(b.plan, s, dst.MonoRow(y) + (x0 >> 3), bytes, firstMask, lastMask);
}

}  // namespace

void BlitRow(const Blit& b, const Plane& dst, const Plane& src, int32_t y, RowBuffers& buf) {
  if (b.dstMono) {
    BlitMonoRow(b, dst, src, y, buf);
  } else {
    BlitColourRow(b, dst, src, y, buf);
  }
}

bool OverwritesAll(const Blit& b) {
  return b.src && b.src != b.dst && b.plan.kind == RopKind::SourceCopy && b.xs.begin == 0 && b.xs.end == b.dst->width &&
         b.ys.begin == 0 && b.ys.end == b.dst->height;
}

bool CopiesWhole(const Blit& b) {
  return OverwritesAll(b) && !b.dstMono && !b.srcMono && b.src->width == b.dst->width &&
         b.src->height == b.dst->height && b.xs.IsShift() && b.ys.IsShift() && b.xs.offset == 0 && b.ys.offset == 0;
}

}  // namespace sf::gdi
