// Decoding BMP and ICO data into GDI objects. The rules chosen where the
// formats leave room are listed in picture_decode.h.
#include "platform/ole/picture_decode.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "platform/gdi/gdi_owners.h"
#include "platform/ole/image_formats.h"

namespace sf {
namespace {

using image::ByteReader;
using image::InvalidPicture;

// ---------------------------------------------------------------------------
// DIB headers
// ---------------------------------------------------------------------------

// One colour channel of a 16- or 32-bit pixel: where it sits and how wide.
struct ChannelMask {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // The channel's value scaled to 0..255 (a zero mask gives 0).
  uint32_t Extract(uint32_t pixel) const {
    if (bits == 0) return 0;
    const uint32_t v = (pixel & mask) >> shift;
    if (bits >= 8) return v >> (bits - 8);
    const uint32_t max = (1u << bits) - 1;
    return (v * 255 + max / 2) / max;
  }
};

// A mask with holes, or one reaching past the pixel's bits, describes no
// channel we could scale, so the picture is refused.
ChannelMask MakeChannelMask(uint32_t mask, int bitCount) {
  ChannelMask c;
  if (mask == 0) return c;
  if (bitCount < 32 && (mask >> bitCount) != 0) InvalidPicture();
  c.mask = mask;
  c.shift = std::countr_zero(mask);
  const uint32_t run = mask >> c.shift;
  if ((run & (run + 1)) != 0) InvalidPicture();
  c.bits = std::popcount(run);
  return c;
}

// The fields of any of the DIB header versions, widened so that no check
// below can overflow.
struct DibHeader {
  uint32_t size = 0;
  int64_t width = 0;
  int64_t height = 0;
  uint16_t planes = 0;
  uint16_t bitCount = 0;
  uint32_t compression = image::BI_RGB;
  uint32_t sizeImage = 0;
  uint32_t clrUsed = 0;
};

DibHeader ReadDibHeader(const ByteReader& r, uint64_t at) {
  DibHeader h;
  h.size = r.U32(at);
  if (std::ranges::find(image::kKnownHeaderSizes, h.size) == std::end(image::kKnownHeaderSizes))
    InvalidPicture(image::PictureFault::Unsupported);
  if (!r.Has(at, h.size)) InvalidPicture(image::PictureFault::Truncated);
  if (h.size == image::kCoreHeaderSize) {
    h.width = r.U16(at + image::kCoreWidth);
    h.height = r.U16(at + image::kCoreHeight);
    h.planes = r.U16(at + image::kCorePlanes);
    h.bitCount = r.U16(at + image::kCoreBitCount);
    return h;
  }
  h.width = r.I32(at + image::kInfoWidth);
  h.height = r.I32(at + image::kInfoHeight);
  h.planes = r.U16(at + image::kInfoPlanes);
  h.bitCount = r.U16(at + image::kInfoBitCount);
  h.compression = r.U32(at + image::kInfoCompression);
  h.sizeImage = r.U32(at + image::kInfoSizeImage);
  h.clrUsed = r.U32(at + image::kInfoClrUsed);
  return h;
}

bool IsRle(uint32_t compression) { return compression == image::BI_RLE8 || compression == image::BI_RLE4; }
bool IsSizeInRange(int64_t width, int64_t height) {
  const auto inRange = [](int64_t side) { return side >= 1 && side <= image::kMaxImageSide; };
  return inRange(width) && inRange(height) && width * height <= image::kMaxImagePixels;
}

// Everything the pixel decoders need to know about a DIB, checked.
struct DibLayout {
  int32_t width = 0;
  int32_t height = 0;  // of the colour image (half the stored height of an icon)
  bool topDown = false;
  uint16_t bitCount = 0;
  uint32_t compression = image::BI_RGB;
  uint32_t sizeImage = 0;
  std::array<ChannelMask, 4> channels{};  // red, green, blue, alpha
  uint64_t paletteAt = 0;                 // also where the headers and masks end
  uint32_t paletteCount = 0;              // entries pixels may name (up to 8 bits)
  uint32_t paletteEntrySize = 4;          // RGBQUAD, or RGBTRIPLE after a core header
  uint64_t bitsAt = 0;                    // just past the palette
};

void CheckFormat(const DibHeader& h) {
  const bool known = std::ranges::any_of(image::kDibFormats, [&](const image::DibFormat& f) {
    return f.compression == h.compression && f.bitCount == h.bitCount;
  });
  if (h.planes != 1 || !known) InvalidPicture(image::PictureFault::Unsupported);
  // Core headers predate 16- and 32-bit pixels.
  if (h.size == image::kCoreHeaderSize && (h.bitCount == 16 || h.bitCount == 32)) InvalidPicture();
}

// An icon stores the colour image and its AND mask as one DIB of twice the
// height, bottom-up; a bitmap's negative height means top-down rows.
void SetSize(const DibHeader& h, bool icon, DibLayout& dib) {
  int64_t height = h.height;
  if (icon) {
    if (height <= 0 || height % 2 != 0) InvalidPicture();
    height /= 2;
  }
  dib.topDown = height < 0;
  if (dib.topDown) height = -height;
  if (!IsSizeInRange(h.width, height)) InvalidPicture(image::PictureFault::Size);
  if (dib.topDown && IsRle(h.compression)) InvalidPicture();
  dib.width = static_cast<int32_t>(h.width);
  dib.height = static_cast<int32_t>(height);
}

// The masks come from the header (or, after a plain BITMAPINFOHEADER, from
// the three words following it) only under BI_BITFIELDS; BI_RGB implies
// 5-5-5 or 8-8-8, with an icon's fourth byte as alpha. Returns where the
// headers and masks end.
uint64_t SetChannels(const ByteReader& r, uint64_t at, const DibHeader& h, bool icon, DibLayout& dib) {
  uint64_t end = at + h.size;
  if (h.bitCount != 16 && h.bitCount != 32) return end;
  std::array<uint32_t, 4> masks{};
  if (h.compression == image::BI_BITFIELDS) {
    for (uint64_t i = 0; i < 3; ++i) masks[i] = r.U32(at + image::kInfoMasks + 4 * i);
    if (h.size == image::kInfoHeaderSize) end += 12;
    if (h.size >= image::kV3HeaderSize) masks[3] = r.U32(at + image::kInfoAlphaMask);
  } else {
    const uint32_t* rgb = h.bitCount == 16 ? image::kRgb555 : image::kRgb888;
    std::copy(rgb, rgb + 3, masks.begin());
    if (icon && h.bitCount == 32) masks[3] = image::kIconAlphaMask;
  }
  for (size_t i = 0; i < masks.size(); ++i) dib.channels[i] = MakeChannelMask(masks[i], h.bitCount);
  return end;
}

// Up to 8 bits a palette of biClrUsed entries (all 2^bpp when 0) follows;
// deeper images may carry an optional palette of biClrUsed entries that the
// pixels do not use but that an icon's pixel data comes after.
void SetPalette(const DibHeader& h, uint64_t headersEnd, DibLayout& dib) {
  dib.paletteAt = headersEnd;
  dib.paletteEntrySize = h.size == image::kCoreHeaderSize ? 3 : 4;
  uint64_t stored = h.clrUsed;
  if (h.bitCount <= 8) {
    const uint32_t full = 1u << h.bitCount;
    if (h.clrUsed > full) InvalidPicture();
    dib.paletteCount = h.clrUsed == 0 ? full : h.clrUsed;
    stored = dib.paletteCount;
  }
  dib.bitsAt = headersEnd + stored * dib.paletteEntrySize;
}

// Reads and checks the DIB header at `at`.
DibLayout ReadDibLayout(const ByteReader& r, uint64_t at, bool icon) {
  const DibHeader h = ReadDibHeader(r, at);
  CheckFormat(h);
  DibLayout dib;
  dib.bitCount = h.bitCount;
  dib.compression = h.compression;
  dib.sizeImage = h.sizeImage;
  SetSize(h, icon, dib);
  SetPalette(h, SetChannels(r, at, h, icon, dib), dib);
  return dib;
}

// ---------------------------------------------------------------------------
// Pixels
// ---------------------------------------------------------------------------

// The colours pixels may name. Naming one beyond the stored entries makes
// the picture invalid.
struct Palette {
  std::array<uint32_t, 256> colors{};  // 0x00RRGGBB
  uint32_t count = 0;

  uint32_t At(uint32_t index) const {
    if (index >= count) InvalidPicture();
    return colors[index];
  }
};

Palette ReadPalette(const ByteReader& r, const DibLayout& dib) {
  Palette p;
  p.count = dib.paletteCount;
  const auto bytes = r.Bytes(dib.paletteAt, uint64_t{p.count} * dib.paletteEntrySize);
  for (uint32_t i = 0; i < p.count; ++i) {
    const auto e = bytes.subspan(size_t{i} * dib.paletteEntrySize);  // blue, green, red
    p.colors[i] = (uint32_t{e[2]} << 16) | (uint32_t{e[1]} << 8) | e[0];
  }
  return p;
}

DecodedImage AllocateImage(int32_t width, int32_t height) {
  DecodedImage img;
  img.width = width;
  img.height = height;
  img.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  return img;
}

// Rows are padded to whole 32-bit words.
uint64_t RowStride(int32_t width, int bitCount) { return (uint64_t(width) * uint64_t(bitCount) + 31) / 32 * 4; }
// The bytes height rows need when the last goes without its padding.
uint64_t PixelBytes(int32_t width, int32_t height, int bitCount) {
  return RowStride(width, bitCount) * uint64_t(height - 1) + (uint64_t(width) * uint64_t(bitCount) + 7) / 8;
}

void DecodeIndexedRow(std::span<const uint8_t> row, int bitCount, const Palette& palette, std::span<uint32_t> out) {
  const auto perByte = static_cast<size_t>(8 / bitCount);
  const uint32_t valueMask = (1u << bitCount) - 1;
  for (size_t x = 0; x < out.size(); ++x) {
    const int shift = 8 - bitCount * static_cast<int>(x % perByte + 1);
    out[x] = palette.At((uint32_t{row[x / perByte]} >> shift) & valueMask);
  }
}

void DecodeBgrRow(std::span<const uint8_t> row, std::span<uint32_t> out) {
  for (size_t x = 0; x < out.size(); ++x)
    out[x] = (uint32_t{row[3 * x + 2]} << 16) | (uint32_t{row[3 * x + 1]} << 8) | row[3 * x];
}

void DecodeMaskedRow(std::span<const uint8_t> row, const DibLayout& dib, std::span<uint32_t> out) {
  const ByteReader r(row);
  const auto& [red, green, blue, alpha] = dib.channels;
  for (size_t x = 0; x < out.size(); ++x) {
    const uint32_t v = dib.bitCount == 16 ? r.U16(2 * x) : r.U32(4 * x);
    out[x] = (alpha.Extract(v) << 24) | (red.Extract(v) << 16) | (green.Extract(v) << 8) | blue.Extract(v);
  }
}

// Uncompressed rows, bottom-up unless the layout says top-down.
DecodedImage DecodeRows(const DibLayout& dib, const Palette& palette, std::span<const uint8_t> bits) {
  if (bits.size() < PixelBytes(dib.width, dib.height, dib.bitCount)) InvalidPicture(image::PictureFault::Truncated);
  DecodedImage img = AllocateImage(dib.width, dib.height);
  const uint64_t stride = RowStride(dib.width, dib.bitCount);
  for (int32_t i = 0; i < dib.height; ++i) {
    const int32_t y = dib.topDown ? i : dib.height - 1 - i;
    const auto row = bits.subspan(static_cast<size_t>(stride * uint64_t(i)));
    const auto out =
        std::span(img.pixels)
            .subspan(static_cast<size_t>(y) * static_cast<size_t>(dib.width), static_cast<size_t>(dib.width));
    if (dib.bitCount <= 8) {
      DecodeIndexedRow(row, dib.bitCount, palette, out);
    } else if (dib.bitCount == 24) {
      DecodeBgrRow(row, out);
    } else {
      DecodeMaskedRow(row, dib, out);
    }
  }
  return img;
}

// hasAlpha only when some pixel has a non-zero alpha: an image whose alpha
// is 0 everywhere was written by a program that did not know about alpha.
void SettleAlpha(DecodedImage& img) {
  img.hasAlpha = std::ranges::any_of(img.pixels, [](uint32_t p) { return (p >> 24) != 0; });
}

// ---------------------------------------------------------------------------
// RLE
// ---------------------------------------------------------------------------

// Plays an RLE8 or RLE4 stream onto a black image. Rows count from the
// bottom. Every command consumes at least two bytes, so the loop is bounded
// by the stream; positions are clamped to the image, and pixels outside it
// are dropped.
class RleDecoder {
 public:
  RleDecoder(const DibLayout& dib, const Palette& palette)
      : dib_(dib),
        palette_(palette),
        rle4_(dib.compression == image::BI_RLE4),
        img_(AllocateImage(dib.width, dib.height)) {}

  DecodedImage Run(std::span<const uint8_t> stream) {
    size_t pos = 0;
    while (stream.size() - pos >= 2) {
      const uint8_t count = stream[pos];
      const uint8_t value = stream[pos + 1];
      pos += 2;
      if (count > 0) {
        EncodedRun(count, value);
      } else if (value == image::kRleEndOfLine) {
        x_ = 0;
        row_ = std::min(row_ + 1, dib_.height);
      } else if (value == image::kRleEndOfBitmap) {
        return std::move(img_);
      } else if (value == image::kRleDelta) {
        pos = Delta(stream, pos);
      } else {
        pos = AbsoluteRun(stream, pos, value);
      }
    }
    // Without its end-of-bitmap escape the stream is whole only if it
    // already ended the last row.
    if (row_ < dib_.height) InvalidPicture(image::PictureFault::Truncated);
    return std::move(img_);
  }

 private:
  void Put(uint32_t index) {
    if (x_ < dib_.width && row_ < dib_.height)
      img_.pixels[static_cast<size_t>(dib_.height - 1 - row_) * static_cast<size_t>(dib_.width) +
                  static_cast<size_t>(x_)] = palette_.At(index);
    x_ = std::min(x_ + 1, dib_.width);
  }

  // RLE4 runs alternate the byte's high and low nibble.
  void EncodedRun(uint8_t count, uint8_t value) {
    for (int i = 0; i < count; ++i) Put(rle4_ ? (i % 2 == 0 ? value >> 4 : value & 0xF) : value);
  }

  size_t Delta(std::span<const uint8_t> stream, size_t pos) {
    if (stream.size() - pos < 2) InvalidPicture(image::PictureFault::Truncated);
    x_ = std::min(x_ + stream[pos], dib_.width);
    row_ = std::min(row_ + stream[pos + 1], dib_.height);
    return pos + 2;
  }

  // count literal pixels, as bytes or nibbles, padded to a 16-bit boundary.
  size_t AbsoluteRun(std::span<const uint8_t> stream, size_t pos, uint8_t count) {
    const size_t bytes = rle4_ ? (count + 1u) / 2 : count;
    const size_t padded = bytes + (bytes & 1);
    if (stream.size() - pos < padded) InvalidPicture(image::PictureFault::Truncated);
    for (size_t i = 0; i < count; ++i) {
      const uint8_t b = stream[pos + (rle4_ ? i / 2 : i)];
      Put(rle4_ ? (i % 2 == 0 ? b >> 4 : b & 0xF) : b);
    }
    return pos + padded;
  }

  const DibLayout& dib_;
  const Palette& palette_;
  bool rle4_;
  DecodedImage img_;
  int32_t x_ = 0;
  int32_t row_ = 0;
};

// The pixels of a DIB whose data starts at bitsAt: an RLE stream runs for
// biSizeImage bytes (to the end of the data when 0).
DecodedImage DecodeDibPixels(const ByteReader& r, const DibLayout& dib, uint64_t bitsAt) {
  const Palette palette = ReadPalette(r, dib);
  if (!IsRle(dib.compression)) return DecodeRows(dib, palette, r.From(bitsAt));
  const auto stream = dib.sizeImage == 0 ? r.From(bitsAt) : r.Bytes(bitsAt, dib.sizeImage);
  return RleDecoder(dib, palette).Run(stream);
}

// ---------------------------------------------------------------------------
// Icons
// ---------------------------------------------------------------------------

bool IsPng(std::span<const uint8_t> bytes) {
  return bytes.size() >= std::size(image::kPngSignature) &&
         std::equal(std::begin(image::kPngSignature), std::end(image::kPngSignature), bytes.begin());
}

struct IconEntry {
  int32_t width = 0;
  int32_t height = 0;
  uint64_t offset = 0;
  uint64_t size = 0;
  int depth = 0;  // bits per pixel, from the image's own header
};

// The directory's bit count is often 0 or wrong; the image header knows.
int PeekIconDepth(std::span<const uint8_t> bytes) {
  if (IsPng(bytes)) return 32;
  const ByteReader r(bytes);
  if (!r.Has(0, 4)) return 0;
  const uint32_t size = r.U32(0);
  if (size == image::kCoreHeaderSize && r.Has(image::kCoreBitCount, 2)) return r.U16(image::kCoreBitCount);
  if (size >= image::kInfoHeaderSize && r.Has(image::kInfoBitCount, 2)) return r.U16(image::kInfoBitCount);
  return 0;
}

std::vector<IconEntry> ReadIconDirectory(const ByteReader& r) {
  if (r.U16(0) != 0 || r.U16(2) != image::kIconResourceType) InvalidPicture(image::PictureFault::NotAPicture);
  const uint16_t count = r.U16(4);
  if (count == 0 || !r.Has(image::kIconDirSize, image::kIconEntrySize * count))
    InvalidPicture(image::PictureFault::Truncated);
  std::vector<IconEntry> entries(count);
  for (uint16_t i = 0; i < count; ++i) {
    const uint64_t at = image::kIconDirSize + image::kIconEntrySize * i;
    IconEntry& e = entries[i];
    // A width or height byte of 0 means 256.
    e.width = r.U8(at + image::kEntryWidth) == 0 ? 256 : r.U8(at + image::kEntryWidth);
    e.height = r.U8(at + image::kEntryHeight) == 0 ? 256 : r.U8(at + image::kEntryHeight);
    e.size = r.U32(at + image::kEntryBytesInRes);
    e.offset = r.U32(at + image::kEntryImageOffset);
    e.depth = PeekIconDepth(r.Bytes(e.offset, e.size));
  }
  return entries;
}

const IconEntry& ChooseIconEntry(const std::vector<IconEntry>& entries) {
  const auto distance = [](const IconEntry& e) {
    return std::abs(e.width - image::kStandardIconSize) + std::abs(e.height - image::kStandardIconSize);
  };
  const IconEntry* best = &entries.front();
  for (const IconEntry& e : entries) {
    if (distance(e) < distance(*best) || (distance(e) == distance(*best) && e.depth > best->depth)) best = &e;
  }
  return *best;
}

// The AND mask: 1 bit per pixel, bottom-up rows padded to 32 bits.
std::vector<uint8_t> DecodeAndMask(int32_t width, int32_t height, std::span<const uint8_t> bits) {
  if (bits.size() < PixelBytes(width, height, 1)) InvalidPicture(image::PictureFault::Truncated);
  std::vector<uint8_t> mask(static_cast<size_t>(width) * static_cast<size_t>(height));
  const uint64_t stride = RowStride(width, 1);
  for (int32_t i = 0; i < height; ++i) {
    const auto row = bits.subspan(static_cast<size_t>(stride * uint64_t(i)));
    uint8_t* out = mask.data() + static_cast<size_t>(height - 1 - i) * static_cast<size_t>(width);
    for (size_t x = 0; x < static_cast<size_t>(width); ++x) out[x] = (row[x / 8] >> (7 - x % 8)) & 1;
  }
  return mask;
}

DecodedImage DecodeIconDib(std::span<const uint8_t> bytes) {
  const ByteReader r(bytes);
  const DibLayout dib = ReadDibLayout(r, 0, true);
  if (dib.compression != image::BI_RGB && dib.compression != image::BI_BITFIELDS)
    InvalidPicture(image::PictureFault::Unsupported);
  const Palette palette = ReadPalette(r, dib);
  const uint64_t colorBytes = RowStride(dib.width, dib.bitCount) * uint64_t(dib.height);
  const auto colorBits = r.Bytes(dib.bitsAt, colorBytes);
  const auto maskBits = r.From(dib.bitsAt + colorBytes);
  if (maskBits.size() < PixelBytes(dib.width, dib.height, 1)) InvalidPicture(image::PictureFault::Truncated);
  DecodedImage img = DecodeRows(dib, palette, colorBits);
  img.mask = DecodeAndMask(dib.width, dib.height, maskBits);
  SettleAlpha(img);
  return img;
}

// Owns a read of libpng's simplified interface, which also frees itself
// when a read fails or finishes.
struct PngRead {
  png_image image{};
  PngRead() { image.version = PNG_IMAGE_VERSION; }
  ~PngRead() { png_image_free(&image); }
  PngRead(const PngRead&) = delete;
  PngRead& operator=(const PngRead&) = delete;
};

// libpng writes BGRA bytes, which on our little-endian targets are the
// 0xAARRGGBB words of a DecodedImage.
static_assert(std::endian::native == std::endian::little);

DecodedImage DecodePngIcon(std::span<const uint8_t> bytes) {
  PngRead png;
  if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) InvalidPicture();
  if (!IsSizeInRange(png.image.width, png.image.height)) InvalidPicture(image::PictureFault::Size);
  png.image.format = PNG_FORMAT_BGRA;
  DecodedImage img = AllocateImage(static_cast<int32_t>(png.image.width), static_cast<int32_t>(png.image.height));
  if (!png_image_finish_read(&png.image, nullptr, img.pixels.data(), 0, nullptr)) InvalidPicture();
  img.mask.resize(img.pixels.size());
  std::ranges::transform(img.pixels, img.mask.begin(), [](uint32_t p) { return uint8_t{(p >> 24) == 0}; });
  SettleAlpha(img);
  return img;
}

// ---------------------------------------------------------------------------
// GDI objects
// ---------------------------------------------------------------------------

// A bitmap that lives only until the icon made from it has copied it.
void RequireWellFormed(const DecodedImage& img) {
  if (!IsSizeInRange(img.width, img.height)) InvalidPicture(image::PictureFault::Size);
  const size_t count = static_cast<size_t>(img.width) * static_cast<size_t>(img.height);
  if (img.pixels.size() != count || (!img.mask.empty() && img.mask.size() != count)) InvalidPicture();
}

// A 32-bit bitmap of the pixels, with their alpha bytes or with 0 there.
HBITMAP CreateColorBitmap(const DecodedImage& img, bool keepAlpha) {
  HBITMAP h{};
  if (keepAlpha || std::ranges::none_of(img.pixels, [](uint32_t p) { return (p >> 24) != 0; })) {
    h = CreateBitmap(img.width, img.height, 1, 32, img.pixels.data());
  } else {
    std::vector<uint32_t> rgb(img.pixels.size());
    std::ranges::transform(img.pixels, rgb.begin(), [](uint32_t p) { return p & 0x00FFFFFF; });
    h = CreateBitmap(img.width, img.height, 1, 32, rgb.data());
  }
  if (!h) throw AutomationError(kErrOutOfMemory);
  return h;
}

// A monochrome bitmap of the AND mask (1, white, where transparent), in
// GDI's rows padded to 16 bits.
HBITMAP CreateMaskBitmap(const DecodedImage& img) {
  const size_t stride = (static_cast<size_t>(img.width) + 15) / 16 * 2;
  const auto width = static_cast<size_t>(img.width);
  std::vector<uint8_t> bits(stride * static_cast<size_t>(img.height), 0);
  for (size_t i = 0; i < img.mask.size(); ++i) {
    if (!img.mask[i]) continue;
    const size_t x = i % width;
    bits[(i / width) * stride + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
  }
  const HBITMAP h = CreateBitmap(img.width, img.height, 1, 1, bits.data());
  if (!h) throw AutomationError(kErrOutOfMemory);
  return h;
}

}  // namespace

// ---------------------------------------------------------------------------
// Public entry points
// ---------------------------------------------------------------------------

DecodedImage DecodeBmp(std::span<const uint8_t> data) {
  const ByteReader r(data);
  if (r.U16(0) != image::kBmpSignature) InvalidPicture(image::PictureFault::NotAPicture);
  const uint32_t offBits = r.U32(image::kFileOffBits);
  const DibLayout dib = ReadDibLayout(r, image::kFileHeaderSize, false);
  // Some writers leave the offset 0, meaning right after the palette; a
  // non-zero one may not point back into the headers.
  const uint64_t bitsAt = offBits == 0 ? dib.bitsAt : offBits;
  if (bitsAt < dib.paletteAt) InvalidPicture();
  DecodedImage img = DecodeDibPixels(r, dib, bitsAt);
  SettleAlpha(img);
  return img;
}

DecodedImage DecodeIco(std::span<const uint8_t> data) {
  const ByteReader r(data);
  const std::vector<IconEntry> entries = ReadIconDirectory(r);
  const IconEntry& chosen = ChooseIconEntry(entries);
  const auto bytes = r.Bytes(chosen.offset, chosen.size);
  return IsPng(bytes) ? DecodePngIcon(bytes) : DecodeIconDib(bytes);
}

HBITMAP CreateBitmapFromImage(const DecodedImage& image) {
  RequireWellFormed(image);
  return CreateColorBitmap(image, false);
}

HICON CreateIconFromImage(const DecodedImage& image) {
  RequireWellFormed(image);
  const OwnedBitmap color(CreateColorBitmap(image, image.hasAlpha));
  const OwnedBitmap mask(CreateMaskBitmap(image));
  ICONINFO info;
  info.fIcon = 1;
  info.hbmMask = mask.get();
  info.hbmColor = color.get();
  const HICON icon = CreateIconIndirect(&info);
  if (!icon) throw AutomationError(kErrOutOfMemory);
  return icon;
}

LoadedPicture LoadPictureData(std::span<const uint8_t> data) {
  if (data.empty()) return {};
  const ByteReader r(data);
  if (r.Has(0, 2) && r.U16(0) == image::kBmpSignature) {
    const DecodedImage img = DecodeBmp(data);
    return {LoadedPicture::kBitmap, CreateBitmapFromImage(img).value, img.width, img.height};
  }
  if (r.Has(0, 4) && r.U16(0) == 0 && r.U16(2) == image::kIconResourceType) {
    const DecodedImage img = DecodeIco(data);
    return {LoadedPicture::kIcon, CreateIconFromImage(img).value, img.width, img.height};
  }
  InvalidPicture(image::PictureFault::NotAPicture);
}

PictureExtent PeekPictureExtent(std::span<const uint8_t> data) {
  if (data.empty()) return {};
  const ByteReader r(data);
  if (r.Has(0, 2) && r.U16(0) == image::kBmpSignature) {
    const DibLayout dib = ReadDibLayout(r, image::kFileHeaderSize, false);
    return {dib.width, dib.height};
  }
  if (r.Has(0, 4) && r.U16(0) == 0 && r.U16(2) == image::kIconResourceType) {
    const std::vector<IconEntry> entries = ReadIconDirectory(r);
    const IconEntry& chosen = ChooseIconEntry(entries);
    const auto bytes = r.Bytes(chosen.offset, chosen.size);
    if (!IsPng(bytes)) {
      const DibLayout dib = ReadDibLayout(ByteReader(bytes), 0, true);
      return {dib.width, dib.height};
    }
    // libpng reads no further than the header here.
    PngRead png;
    if (!png_image_begin_read_from_memory(&png.image, bytes.data(), bytes.size())) InvalidPicture();
    if (!IsSizeInRange(png.image.width, png.image.height)) InvalidPicture(image::PictureFault::Size);
    return {static_cast<int32_t>(png.image.width), static_cast<int32_t>(png.image.height)};
  }
  InvalidPicture(image::PictureFault::NotAPicture);
}

void DeleteLoadedPicture(const LoadedPicture& picture) {
  if (picture.type == LoadedPicture::kBitmap) DeleteObject(HBITMAP{picture.handle});
  if (picture.type == LoadedPicture::kIcon) DestroyIcon(HICON{picture.handle});
}

}  // namespace sf
