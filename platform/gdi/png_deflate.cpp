// The fast PNG encoder: every row filtered by the row above it ("Up"), the
// whole picture compressed at once by libdeflate, and the file's four
// chunks put together here.
//
// Measured on the gallery and 1920 x 1080 gradients, libpng's own settings
// spend most of their time choosing a filter for each row and in zlib at
// level 6. The Up filter alone turns the repeated rows of flat areas and
// vertical gradients into zeros, and libdeflate's level 2 compresses those
// about as well as zlib's level 3 in less time than zlib's level 1: the
// file takes a quarter of the time for at most a few tenths more bytes.
#include <libdeflate.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <new>
#include <utility>

#include "platform/gdi/png_encode.h"

namespace sf::gdi {

namespace {

constexpr int kFastLevel = 2;

constexpr uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t kFilterUp = 2;
constexpr uint8_t kColourTypeRgb = 2;
constexpr uint8_t kColourTypeRgba = 6;
constexpr size_t kMostChunkBytes = size_t{1} << 30;

// The file being put together, written at a cursor into memory sized for
// it beforehand.
class FileBytes {
 public:
  explicit FileBytes(size_t size) : bytes_(size) {}

  void Put(const uint8_t* data, size_t size) {
    if (size > 0) std::memcpy(bytes_.data() + at_, data, size);
    at_ += size;
  }
  void PutBigEndian(uint32_t value) {
    const uint8_t big[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                            static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    Put(big, sizeof big);
  }
  // A chunk: its length, its type, its data and the CRC of type and data.
  void PutChunk(const char (&type)[5], const uint8_t* data, size_t size) {
    PutBigEndian(static_cast<uint32_t>(size));
    const size_t typeAt = at_;
    Put(reinterpret_cast<const uint8_t*>(type), 4);
    Put(data, size);
    PutBigEndian(libdeflate_crc32(0, bytes_.data() + typeAt, size + 4));
  }
  std::vector<uint8_t> Take() && { return std::move(bytes_); }

 private:
  std::vector<uint8_t> bytes_;
  size_t at_ = 0;
};

// A chunk's length, type and CRC.
constexpr size_t kChunkFrame = 12;

// The word 0xAARRGGBB as the bytes R, G, B, A of a PNG row, in the order
// a little-endian store of the result puts them.
constexpr uint32_t PngOrder(uint32_t word) {
  return ((word >> 16) & 0xFF) | (word & 0xFF00) | ((word & 0xFF) << 16) | (word & 0xFF000000);
}

// a - b in each of the four bytes, without carries between them.
constexpr uint32_t BytewiseDifference(uint32_t a, uint32_t b) {
  constexpr uint32_t kHigh = 0x80808080;
  return ((a | kHigh) - (b & ~kHigh)) ^ ((a ^ ~b) & kHigh);
}

// One filtered row: its filter byte, then each pixel's bytes less those of
// the pixel above. A pixel is stored as four bytes, of which an RGB row
// keeps three: the next pixel's store overwrites the fourth, and the
// buffer has a byte to spare after the last row for the last pixel's.
void FilterRow(const uint32_t* row, uint32_t* above, int32_t width, size_t channels, uint8_t* out) {
  *out++ = kFilterUp;
  for (int32_t x = 0; x < width; ++x, out += channels) {
    const uint32_t bytes = PngOrder(row[x]);
    const uint32_t difference = BytewiseDifference(bytes, above[x]);
    above[x] = bytes;
    std::memcpy(out, &difference, sizeof difference);
  }
}

struct CompressorDeleter {
  void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

namespace {

// Memory that is written whole before it is read, and so is not cleared.
using Bytes = std::unique_ptr<uint8_t[]>;

// Every row filtered, one after the other, with the byte the last pixel's
// store needs after them.
Bytes FilteredRows(const PngRows& rows, size_t rowBytes) {
  const auto width = static_cast<size_t>(rows.Width());
  const auto height = static_cast<size_t>(rows.Height());
  const size_t channels = rows.HasAlpha() ? 4 : 3;
  Bytes filtered = std::make_unique_for_overwrite<uint8_t[]>(rowBytes * height + 1);
  std::vector<uint32_t> above(width, 0), scratch(width);
  for (size_t y = 0; y < height; ++y)
    FilterRow(rows.Row(static_cast<int32_t>(y), scratch.data()), above.data(), rows.Width(), channels,
              filtered.get() + y * rowBytes);
  return filtered;
}

// The zlib stream of the first size bytes of data.
struct Stream {
  Bytes bytes;
  size_t size = 0;
};
Stream Compressed(const Bytes& data, size_t size) {
  const std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(libdeflate_alloc_compressor(kFastLevel));
  if (!compressor) throw std::bad_alloc();
  const size_t bound = libdeflate_zlib_compress_bound(compressor.get(), size);
  Stream compressed{std::make_unique_for_overwrite<uint8_t[]>(bound)};
  compressed.size = libdeflate_zlib_compress(compressor.get(), data.get(), size, compressed.bytes.get(), bound);
  return compressed;
}

// IHDR: the size, 8 bits per channel, the colour type; compression, filter
// method and interlacing are the only ones, the first, none.
std::array<uint8_t, 13> Header(const PngRows& rows) {
  std::array<uint8_t, 13> header{};
  const auto putAt = [&header](size_t at, uint32_t value) {
    for (size_t i = 0; i < 4; ++i) header[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
  };
  putAt(0, static_cast<uint32_t>(rows.Width()));
  putAt(4, static_cast<uint32_t>(rows.Height()));
  header[8] = 8;
  header[9] = rows.HasAlpha() ? kColourTypeRgba : kColourTypeRgb;
  return header;
}

}  // namespace

std::vector<uint8_t> EncodeFastPng(const PngRows& rows) {
  const size_t rowBytes = 1 + static_cast<size_t>(rows.Width()) * (rows.HasAlpha() ? 4 : 3);
  const Stream compressed = Compressed(FilteredRows(rows, rowBytes), rowBytes * static_cast<size_t>(rows.Height()));
  const std::array<uint8_t, 13> header = Header(rows);
  // A chunk's length has 31 bits; a picture within GDI's limits seldom
  // needs more than one.
  const size_t dataChunks = (compressed.size + kMostChunkBytes - 1) / kMostChunkBytes;
  FileBytes png(sizeof kSignature + 3 * kChunkFrame + header.size() + compressed.size +
                (dataChunks > 1 ? (dataChunks - 1) * kChunkFrame : 0));
  png.Put(kSignature, sizeof kSignature);
  png.PutChunk("IHDR", header.data(), header.size());
  for (size_t at = 0; at < compressed.size; at += kMostChunkBytes)
    png.PutChunk("IDAT", compressed.bytes.get() + at, std::min(kMostChunkBytes, compressed.size - at));
  png.PutChunk("IEND", nullptr, 0);
  return std::move(png).Take();
}

}  // namespace sf::gdi
