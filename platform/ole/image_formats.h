// The on-disk layouts of BMP and ICO files (internal to the picture decoder),
// and the bounds-checked reader through which every byte of them is read.
//
// All multi-byte fields are little-endian. Offsets are relative to the start
// of the structure they belong to.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "platform/base/automation_error.h"

namespace sf::image {

// Why a file is no picture the decoder can make. Every way ends in the same
// error, 481, whose description names the cause after the standard text.
enum class PictureFault : uint8_t { Malformed, Truncated, Size, Unsupported, NotAPicture };

inline constexpr std::string_view kPictureFaults[] = {
    "its headers are malformed",
    "the file is cut short",
    "its size is beyond what a picture may have (1 to 16384 pixels a side, 2^26 pixels in all)",
    "it is in a form (header, bit count or compression) the decoder does not read",
    "it is not a BMP or ICO file",
};
static_assert(std::size(kPictureFaults) == static_cast<size_t>(PictureFault::NotAPicture) + 1);

// Every way a picture can be malformed ends here, so that no decoding step
// can forget to raise the same error.
[[noreturn]] inline void InvalidPicture(PictureFault fault = PictureFault::Malformed) {
  throw AutomationError(kErrInvalidPicture, AutomationError(kErrInvalidPicture).Description() + ": " +
                                                std::string(kPictureFaults[static_cast<size_t>(fault)]));
}

// A read-only view of the picture's bytes. Every access checks that all the
// bytes it needs lie inside the view, so a hostile offset or length raises
// "Invalid picture" instead of reading past the data. Offsets are 64-bit so
// that the sum of two 32-bit file fields cannot wrap around.
class ByteReader {
 public:
  explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}

  uint64_t Size() const { return data_.size(); }
  bool Has(uint64_t at, uint64_t count) const { return at <= data_.size() && count <= data_.size() - at; }

  uint8_t U8(uint64_t at) const { return Bytes(at, 1)[0]; }
  uint16_t U16(uint64_t at) const {
    const auto b = Bytes(at, 2);
    return static_cast<uint16_t>(b[0] | (b[1] << 8));
  }
  uint32_t U32(uint64_t at) const {
    const auto b = Bytes(at, 4);
    return uint32_t{b[0]} | (uint32_t{b[1]} << 8) | (uint32_t{b[2]} << 16) | (uint32_t{b[3]} << 24);
  }
  int32_t I32(uint64_t at) const { return static_cast<int32_t>(U32(at)); }

  // The count bytes starting at at; all of them must be there.
  std::span<const uint8_t> Bytes(uint64_t at, uint64_t count) const {
    if (!Has(at, count)) InvalidPicture(PictureFault::Truncated);
    return data_.subspan(static_cast<size_t>(at), static_cast<size_t>(count));
  }
  // Everything from at to the end (possibly nothing).
  std::span<const uint8_t> From(uint64_t at) const {
    if (at > Size()) InvalidPicture(PictureFault::Truncated);
    return Bytes(at, Size() - at);
  }

 private:
  std::span<const uint8_t> data_;
};

// The largest width or height a picture may declare, and the most pixels it
// may have. A compressed file of a few bytes can declare any size, so the
// pixel count is what bounds the memory one picture can demand: 256 MiB
// decoded, as much again for its GDI bitmap. Both bounds keep every size
// computation far from overflowing.
inline constexpr int64_t kMaxImageSide = 16384;
inline constexpr int64_t kMaxImagePixels = int64_t{1} << 26;

// ---------------------------------------------------------------------------
// BMP
// ---------------------------------------------------------------------------

// BITMAPFILEHEADER: "BM", file size, two reserved words, pixel data offset.
inline constexpr uint64_t kFileHeaderSize = 14;
inline constexpr uint16_t kBmpSignature = 0x4D42;  // "BM" read as a little-endian word
inline constexpr uint64_t kFileOffBits = 10;

// The DIB header sizes we read: BITMAPCOREHEADER, BITMAPINFOHEADER, the two
// Adobe extensions with colour masks (and an alpha mask), BITMAPV4HEADER and
// BITMAPV5HEADER.
inline constexpr uint32_t kCoreHeaderSize = 12;
inline constexpr uint32_t kInfoHeaderSize = 40;
inline constexpr uint32_t kV2HeaderSize = 52;
inline constexpr uint32_t kV3HeaderSize = 56;
inline constexpr uint32_t kV4HeaderSize = 108;
inline constexpr uint32_t kV5HeaderSize = 124;
inline constexpr uint32_t kKnownHeaderSizes[] = {kCoreHeaderSize, kInfoHeaderSize, kV2HeaderSize,
                                                 kV3HeaderSize,   kV4HeaderSize,   kV5HeaderSize};

// BITMAPCOREHEADER fields: 16-bit unsigned sizes, no compression.
inline constexpr uint64_t kCoreWidth = 4;
inline constexpr uint64_t kCoreHeight = 6;
inline constexpr uint64_t kCorePlanes = 8;
inline constexpr uint64_t kCoreBitCount = 10;

// BITMAPINFOHEADER fields (V4 and V5 start the same way).
inline constexpr uint64_t kInfoWidth = 4;
inline constexpr uint64_t kInfoHeight = 8;  // negative: rows stored top-down
inline constexpr uint64_t kInfoPlanes = 12;
inline constexpr uint64_t kInfoBitCount = 14;
inline constexpr uint64_t kInfoCompression = 16;
inline constexpr uint64_t kInfoSizeImage = 20;
inline constexpr uint64_t kInfoClrUsed = 32;
// The red, green, blue and alpha masks that follow the 40 bytes, inside the
// larger headers or, for a plain BITMAPINFOHEADER with BI_BITFIELDS, right
// after it (red, green and blue only).
inline constexpr uint64_t kInfoMasks = 40;
inline constexpr uint64_t kInfoAlphaMask = 52;

inline constexpr uint32_t BI_RGB = 0;
inline constexpr uint32_t BI_RLE8 = 1;
inline constexpr uint32_t BI_RLE4 = 2;
inline constexpr uint32_t BI_BITFIELDS = 3;

// The combinations of compression and bit depth that a DIB may have.
struct DibFormat {
  uint32_t compression;
  uint16_t bitCount;
};
inline constexpr DibFormat kDibFormats[] = {
    {BI_RGB, 1},  {BI_RGB, 4},  {BI_RGB, 8},  {BI_RGB, 16},       {BI_RGB, 24},
    {BI_RGB, 32}, {BI_RLE8, 8}, {BI_RLE4, 4}, {BI_BITFIELDS, 16}, {BI_BITFIELDS, 32},
};

// The masks a BI_RGB image of 16 or 32 bits implies: 5-5-5 and 8-8-8.
inline constexpr uint32_t kRgb555[3] = {0x7C00, 0x03E0, 0x001F};
inline constexpr uint32_t kRgb888[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
// An icon's 32-bit image carries alpha in the byte that a bitmap reserves.
inline constexpr uint32_t kIconAlphaMask = 0xFF000000;

// RLE escapes: a zero count followed by one of these.
inline constexpr uint8_t kRleEndOfLine = 0;
inline constexpr uint8_t kRleEndOfBitmap = 1;
inline constexpr uint8_t kRleDelta = 2;

// ---------------------------------------------------------------------------
// ICO
// ---------------------------------------------------------------------------

// ICONDIR: reserved 0, type 1 (icon), entry count; then the entries.
inline constexpr uint64_t kIconDirSize = 6;
inline constexpr uint16_t kIconResourceType = 1;
// ICONDIRENTRY: width, height (0 meaning 256), colour count, reserved,
// planes, bit count, bytes in the image, offset of the image.
inline constexpr uint64_t kIconEntrySize = 16;
inline constexpr uint64_t kEntryWidth = 0;
inline constexpr uint64_t kEntryHeight = 1;
inline constexpr uint64_t kEntryBitCount = 6;
inline constexpr uint64_t kEntryBytesInRes = 8;
inline constexpr uint64_t kEntryImageOffset = 12;

// The standard icon size, the one LoadPicture picks from an icon file.
inline constexpr int32_t kStandardIconSize = 32;

// An icon image is either a DIB (with a doubled height: colour image, then
// AND mask) or a whole PNG file, recognised by its eight-byte signature.
inline constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

}  // namespace sf::image
