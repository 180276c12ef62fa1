// The size a picture's bytes declare, read from its headers alone, for a
// host that checks a picture against its limits before the platform's
// loader (OleLoadPicture) decodes it. The loader decides what it takes
// from an icon file, so an icon is measured by its largest image: a bound
// of whichever image the loader picks.
#include <algorithm>
#include <cstdlib>
#include <iterator>

#include "platform/ole/image_formats.h"
#include "platform/ole/picture_decode.h"

namespace sf {

namespace {

using image::ByteReader;
using image::InvalidPicture;
using image::PictureFault;

PictureExtent Checked(int64_t width, int64_t height) {
  width = std::abs(width);
  height = std::abs(height);
  if (width < 1 || height < 1 || width > image::kMaxImageSide || height > image::kMaxImageSide ||
      width * height > image::kMaxImagePixels)
    InvalidPicture(PictureFault::Size);
  return {static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

// A DIB's size from its header at at; an icon's stored height holds its
// colour image and its mask.
PictureExtent DibExtent(const ByteReader& r, uint64_t at, bool icon) {
  const uint32_t size = r.U32(at);
  if (std::find(std::begin(image::kKnownHeaderSizes), std::end(image::kKnownHeaderSizes), size) ==
      std::end(image::kKnownHeaderSizes))
    InvalidPicture(PictureFault::Unsupported);
  const bool core = size == image::kCoreHeaderSize;
  const int64_t width = core ? r.U16(at + image::kCoreWidth) : r.I32(at + image::kInfoWidth);
  int64_t height = core ? r.U16(at + image::kCoreHeight) : r.I32(at + image::kInfoHeight);
  if (icon) height /= 2;
  return Checked(width, height);
}

// A PNG image's size from its IHDR chunk, which follows the signature.
PictureExtent PngExtent(std::span<const uint8_t> bytes) {
  constexpr uint64_t kWidthAt = 16;  // signature (8), chunk length (4), "IHDR" (4)
  const ByteReader r(bytes);
  const auto big = [&](uint64_t at) {
    const auto b = r.Bytes(at, 4);
    return (int64_t{b[0]} << 24) | (int64_t{b[1]} << 16) | (int64_t{b[2]} << 8) | int64_t{b[3]};
  };
  return Checked(big(kWidthAt), big(kWidthAt + 4));
}

bool IsPng(std::span<const uint8_t> bytes) {
  return bytes.size() >= std::size(image::kPngSignature) &&
         std::equal(std::begin(image::kPngSignature), std::end(image::kPngSignature), bytes.begin());
}

PictureExtent IconExtent(const ByteReader& r) {
  const uint16_t count = r.U16(4);
  if (count == 0 || !r.Has(image::kIconDirSize, image::kIconEntrySize * count)) InvalidPicture(PictureFault::Truncated);
  PictureExtent largest;
  for (uint16_t i = 0; i < count; ++i) {
    const uint64_t at = image::kIconDirSize + image::kIconEntrySize * i;
    const auto bytes = r.Bytes(r.U32(at + image::kEntryImageOffset), r.U32(at + image::kEntryBytesInRes));
    const PictureExtent e = IsPng(bytes) ? PngExtent(bytes) : DibExtent(ByteReader(bytes), 0, true);
    if (int64_t{e.width} * e.height > int64_t{largest.width} * largest.height) largest = e;
  }
  return largest;
}

}  // namespace

PictureExtent PeekPictureExtent(std::span<const uint8_t> data) {
  if (data.empty()) return {};
  const ByteReader r(data);
  if (r.Has(0, 2) && r.U16(0) == image::kBmpSignature) return DibExtent(r, image::kFileHeaderSize, false);
  if (r.Has(0, 4) && r.U16(0) == 0 && r.U16(2) == image::kIconResourceType) return IconExtent(r);
  InvalidPicture(PictureFault::NotAPicture);
}

}  // namespace sf
